#include "online/local_player_instance_kvr.hpp"

#include <string>
#include <variant>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "race/game_mode.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void localPlayerInstance_KVR::Awake() {
    _tesselView = get<net::NetworkView>();
    if (SceneObject* parent = object().parent()) _carController = parent->get<CarController>();
    online_ = storedGameMode(engine()) == GameMode::OnlineMultiPlayer;
    // The child is not made to survive scene loads on its own: taken off its car it would
    // outlive the car it marks. LocalPlayerInstance reads as empty once the car is gone.
    if (!online_) return;
    if (auto* session = engine().service<net::NetSession>()) {
        // A master switch ends the online race through the race manager, which disconnects
        // every client; here it is only logged.
        session->subscribe(*this, [this, session](const net::NetEvent& e) {
            const auto* switched = std::get_if<net::event::MasterSwitched>(&e);
            if (!switched) return;
            const net::Player* master = session->client().player(switched->actor);
            log().info("OnMasterClientSwitched: " + (master ? master->nickname : std::to_string(switched->actor)));
        });
    }
}

void localPlayerInstance_KVR::Start() { publishOwnership(); }
void localPlayerInstance_KVR::Update() { publishOwnership(); }
void localPlayerInstance_KVR::FixedUpdate() { publishOwnership(); }

void localPlayerInstance_KVR::publishOwnership() {
    if (!online_ || !_tesselView) return;
    const bool mine = _tesselView->isMine();
    if (_carController) _carController->b_IsMine = mine;
    if (mine) LocalPlayerInstance = Ref<SceneObject>(object());
}

}  // namespace tarmac
