#pragma once
// The stamp of the result boards: the element appears enlarged (startScaleMovement) with a
// boom and shrinks back to its own scale at `speed` scale units per second, along the
// straight line in scale space; the caller asks whether it has ended.
#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/math.hpp"
#include "platform/core/sequence.hpp"
#include "platform/input/key_code.hpp"

namespace tarmac {

class objStamp : public Component {
    TARMAC_COMPONENT(objStamp)

    Curve curve;  // not used
    float t = 0;
    float speed = 0.5f;
    Vec3 startScale{1, 1, 1};
    Ref<AudioSource> _Source;
    std::shared_ptr<const AudioClip> a_Boom;
    Vec2 startScaleMovement{5, 5};
    KeyCode _Letter = KeyCode::Y;  // not used
    bool b_WaitBeforMoving = false;
    bool b_AnimationEnded = false;

    static void describe(FieldList<objStamp>& f);
    static void describeMethods(MethodList<objStamp>& m);

    // Starts the stamp from the element's current scale.
    void AP_LogoAnimation();
    bool KVR_CheckIfAnimationEnded() const { return b_AnimationEnded; }

private:
    Sequence I_LogoAnimation();
};

}  // namespace tarmac
