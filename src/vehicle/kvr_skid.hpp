#pragma once
// Skid marks. The car's skid sound is the signal: when it goes from muted to audible a fresh
// trail starts under each wheel; a wheel's trail is let go (left lying on the track) when
// that wheel leaves the ground or the sound is muted again. A CPU car's skid sound is kept
// muted except while the car is in an impact.
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

class AudioSource;
class CarAI;
class CarController;

class KVR_Skid : public Component {
    TARMAC_COMPONENT(KVR_Skid)

    bool Auto = true;
    float rayDistance = 0.3f;
    float OffsetYPosition = 0.16f;
    Ref<AudioSource> carSkidSound;
    Ref<SceneObject> ObjTrail;
    bool lastFrameSkid = false;
    std::vector<Ref<SceneObject>> Grp_Wheels;
    std::vector<Ref<SceneObject>> listCurrentTrail;
    Ref<CarController> carController;
    Ref<CarAI> carAI;
    Ref<SceneObject> Front_Ray;

    static void describe(FieldList<KVR_Skid>& f);

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace tarmac
