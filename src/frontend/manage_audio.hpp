#pragma once
// A music or ambience source that fades in and out, and plays one-shot interface sounds; its
// operations are bound to interface events and scene animations. Starting a fade cancels the
// one under way.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class ManageAudio : public Component {
    TARMAC_COMPONENT(ManageAudio)

    // The source on this object, taken at creation.
    Ref<AudioSource> _audio;
    // The source's volume at creation: where a fade in ends.
    float AudioRefVolume = 1;
    std::vector<std::shared_ptr<const AudioClip>> list_Sounds;
    std::vector<Ref<AudioSource>> list_AudioSource;
    // The scene's music or ambience: silent at the start, then faded in to its volume.
    bool b_FadeInOnStart = false;

    // A fade ends this close to its end volume.
    static constexpr float kFadeMargin = 0.05f;

    static void describe(FieldList<ManageAudio>& f);
    static void describeMethods(MethodList<ManageAudio>& m);

    void Awake() override;
    void Start() override;

    void audioFadeIn();
    void audioFadeOut();
    // Plays list_Sounds[value] once over whatever the source plays.
    void PlayASound(int value);
    // Starts list_AudioSource[value].
    void PlayASoundFromAudioSource(int value);

private:
    Sequence I_FadeIn();
    Sequence I_FadeOut();
    void stopFades();
};

}  // namespace tarmac
