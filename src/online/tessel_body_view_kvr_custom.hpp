#pragma once
// The car state replication, on the networked child "Tessel" of an online car (the car's
// body is on the child's parent). The owner's client writes the body's state into its network
// view's stream at every serialization tick; every other client reads it, extrapolates it by
// the transport delay plus 70 ms, and steers its copy towards that pose once per physics step,
// jumping outright when the copy is too far off. The car controller asks it who drives the
// car (returnIsMine, returnOwnerNickName). Outside online play the child removes itself.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Rigidbody;
namespace net {
class NetworkView;
class StreamReader;
class StreamWriter;
}  // namespace net

class TesselBodyView_KVR_Custom : public Component {
    TARMAC_COMPONENT(TesselBodyView_KVR_Custom)

    // Further prediction beyond the transport delay, seconds.
    static constexpr float kPredictionSeconds = 0.07f;

    // Gap to the wanted pose at the last reception.
    float m_Distance = 0;
    float m_Angle = 0;      // degrees
    Ref<Rigidbody> m_Body;  // the car's body, on the parent
    Ref<net::NetworkView> m_TesselView;  // the car's network view, on this child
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

    static void describe(FieldList<TesselBodyView_KVR_Custom>& f);

    void Awake() override;        // creation: offline the child goes; online body, view, zeroed pose
    void Start() override;        // send and serialization rates, markers detached
    void FixedUpdate() override;  // steering of a copy

    // The owner's side of a serialization tick: position, rotation, velocity, angular velocity.
    void writeState(net::StreamWriter& out) const;
    // Another client's side: `serviceTime` is the service clock now, `sentTime` the message's
    // sent time (both seconds). A short message (a truncated state) is dropped whole.
    void readState(net::StreamReader& in, double serviceTime, double sentTime);
    // A state has been read since creation: until then there is nothing to steer to.
    bool hasReceived() const { return received_; }

    // This client owns the car's network view: it simulates the car.
    bool returnIsMine() const;
    // The nickname of the view's owner in the room's player list; empty when unknown.
    std::string returnOwnerNickName() const;

private:
    // The service's serialization rate, or currentSendRate without a service.
    int serializationRate() const;
    bool received_ = false;
};

}  // namespace tarmac
