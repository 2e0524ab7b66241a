#pragma once
// The local-player marker, on the networked child "Tessel" of an online car: it tells the
// car's controller whether this client drives the car (`b_IsMine`), and remembers the child
// of the car this client owns as `LocalPlayerInstance`.
//
// Ownership is read from the network view every frame and every physics step rather than
// once: a network-created car gets its view identifier only after its creation hooks ran.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarController;
namespace net {
class NetworkView;
}

class localPlayerInstance_KVR : public Component {
    TARMAC_COMPONENT(localPlayerInstance_KVR)

    Ref<net::NetworkView> _tesselView;  // the child's own network view
    Ref<CarController> _carController;  // the parent's car controller
    // The networked child of the car this client owns; empty when it owns none.
    static inline Ref<SceneObject> LocalPlayerInstance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // Online: copies the view's ownership into the controller and keeps LocalPlayerInstance.
    void publishOwnership();
    bool online_ = false;
};

}  // namespace tarmac
