#pragma once
// The car state replication, on the networked child "Tessel" of an online car: the owner's
// client streams the car's body state, every other client steers its copy after it. The car
// controller asks it who drives the car (returnIsMine, returnOwnerNickName).
//
// The stream and the steering come with the network client; until then the component holds
// the tuning and the last received state, and the ownership its network view reports.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Rigidbody;

class TesselBodyView_KVR_Custom : public Component {
    TARMAC_COMPONENT(TesselBodyView_KVR_Custom)

    // Gap to the wanted pose at the last reception.
    float m_Distance = 0;
    float m_Angle = 0;      // degrees
    Ref<Rigidbody> m_Body;  // the car's body, on the parent
    // Received pose, extrapolated by the transport delay.
    Vec3 m_NetworkPosition{0, 0, 0};
    Quat m_NetworkRotation{0, 0, 0, 0};
    bool m_TeleportEnabled = true;
    float m_TeleportIfDistanceGreaterThan = 3;
    // Shares of the position and rotation gaps closed per serialization interval.
    float speedTransition = 0.25f;
    float speedTransitionRotation = 3;
    int currentSendRate = 12;  // per second
    // The pose the copy is steered to.
    Vec3 m_NetworkWantedPos{0, 0, 0};
    Quat m_NetworkWantedRot{0, 0, 0, 0};
    // Optional markers at the extrapolated and the wanted pose.
    Ref<SceneObject> Ghost;
    Ref<SceneObject> CubeWantedPoos;

    // The car's owner as its network view reports it: whether this client controls the view,
    // and the owner's nickname.
    bool viewIsMine = false;
    std::string viewOwnerNickName;

    static void describe(FieldList<TesselBodyView_KVR_Custom>& f);

    // This client owns the car's network view: it simulates the car.
    bool returnIsMine() const { return viewIsMine; }
    const std::string& returnOwnerNickName() const { return viewOwnerNickName; }
};

}  // namespace tarmac
