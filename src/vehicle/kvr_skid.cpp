/*
 * Lays trail objects under a car's wheels and releases them again, driven by whether the skid
 * sound can be heard. Start finds the sound, front ray, driver and wheels through the parent car
 * and fills two lists that share one index per wheel. Each physics step first settles the mute
 * state for a CPU car, then starts trails on the change to audible, then casts rays to decide
 * which trails end. It closes by storing the state that the next step compares with, so this order
 * matters.
 */
#include "vehicle/kvr_skid.hpp"

#include "ai/car_ai.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/descendants.hpp"

namespace tarmac {

void KVR_Skid::describe(FieldList<KVR_Skid>& f) {
    f.field<&KVR_Skid::Auto>("Auto");
    f.field<&KVR_Skid::rayDistance>("rayDistance");
    f.field<&KVR_Skid::OffsetYPosition>("OffsetYPosition");
    f.field<&KVR_Skid::carSkidSound>("carSkidSound");
    f.field<&KVR_Skid::ObjTrail>("ObjTrail");
    f.field<&KVR_Skid::lastFrameSkid>("lastFrameSkid");
    f.field<&KVR_Skid::Grp_Wheels>("Grp_Wheels");
    f.field<&KVR_Skid::listCurrentTrail>("listCurrentTrail");
    f.field<&KVR_Skid::carController>("carController");
    f.field<&KVR_Skid::Front_Ray>("Front_Ray");
}

void KVR_Skid::Start() {
    if (!Auto) return;
    CarController* car = object().getInParent<CarController>(true);
    const SceneObject& root = car ? car->object() : object();
    if (SceneObject* skid = findDescendant(root, "a_Skid")) carSkidSound = skid->get<AudioSource>();
    if (SceneObject* front = findDescendant(root, "Front_Ray_SlowCar")) Front_Ray = front;
    carController = car;
    carAI = root.get<CarAI>();
    if (!car) return;
    for (const auto& wheel : car->Wheel_X_Rotate) {
        // An empty wheel still gets an empty entry, so that index i means the same wheel here and
        // in listCurrentTrail.
        Grp_Wheels.push_back(wheel ? Ref<SceneObject>(wheel->parent()) : Ref<SceneObject>());
        listCurrentTrail.emplace_back();
    }
    rayDistance = car->SpringHeight;
}

void KVR_Skid::FixedUpdate() {
    AudioSource* sound = carSkidSound.get();
    if (carAI && carAI->enabled() && sound) {
        // A CPU car only sounds (and marks) its skid while it is knocked about.
        if (carAI->b_Impact) {
            if (sound->mute) sound->mute = false;
        } else if (!sound->mute) {
            sound->mute = true;
        }
    }
    const bool audible = sound && !sound->mute;

    if (audible && lastFrameSkid && ObjTrail) {
        for (std::size_t i = 0; i < Grp_Wheels.size() && i < listCurrentTrail.size(); ++i) {
            if (!Grp_Wheels[i]) continue;
            SceneObject& trail = scene().instantiate(*ObjTrail, Grp_Wheels[i].get());
            listCurrentTrail[i] = &trail;
            const float y = trail.transform().localPosition().y;
            // Lowers the trail from its own height towards the ground: with rayDistance 0.3 and
            // OffsetYPosition 0.16, a trail at local y 0 ends up at -0.14.
            trail.transform().setLocalPosition(Vec3(0, y - rayDistance + OffsetYPosition, 0));
        }
    }

    // The rays only matter while the sound is audible; otherwise every mark ends anyway.
    const PhysicsWorld* physics = audible ? PhysicsWorld::of(engine()) : nullptr;
    // Stays true when there is no Front_Ray, leaving the decision to the wheel rays; a front ray
    // that misses ends the trails of all wheels.
    bool front = true;
    if (physics && Front_Ray) {
        const Transform& f = Front_Ray->transform();
        front = physics->raycast(f.position(), -f.up(), rayDistance).has_value();
    }
    for (std::size_t i = 0; i < Grp_Wheels.size() && i < listCurrentTrail.size(); ++i) {
        bool marking = false;
        if (physics && front && Grp_Wheels[i]) {
            const Transform& w = Grp_Wheels[i]->transform();
            marking = physics->raycast(w.position(), -w.up(), rayDistance).has_value();
        }
        if (!marking && listCurrentTrail[i]) {
            listCurrentTrail[i]->setParent(nullptr, true);  // the mark stays where it was laid
            listCurrentTrail[i].reset();
        }
    }

    // True after a silent step, the reverse of what the name suggests. A wheel that lost its trail
    // in mid-skid therefore gets a new one only after the sound has been muted and heard again.
    lastFrameSkid = !audible;
}

}  // namespace tarmac
