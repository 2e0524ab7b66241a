#pragma once
// The room service as the game's components meet it: one session per running game, polled by
// the engine at the start of every frame, so every callback, call and stream reaches the
// components on the game thread before their frame hooks run.
//
// - Service callbacks: a component subscribes with `subscribe(*this, handler)` and hears every
//   event while it lives and is active and enabled (it never has to unsubscribe); a remote
//   call reaches the subscribers after its view has acted on it.
// - Remote calls and streams go to the network view they name (`NetworkView`).
// - Network creation: `instantiate` makes the template here and names it for the room; the
//   objects other clients created are made here from the same templates, at their pose, as
//   soon as the client hears of them (and again in a new scene until the room's level
//   changes).
// - Level loads: with automatic scene synchronisation the master's `loadLevel` loads the
//   scene on every client of the room; a level load ends the views of the previous level.
//
//   auto* session = engine().service<net::NetSession>();
//   session->subscribe(*this, [this](const net::NetEvent& e) {
//       if (std::holds_alternative<net::event::JoinedRoom>(e)) OnJoinedRoom();
//   });
//   session->connect("Player 1234");
//   Ref<SceneObject> car = session->instantiate("Falcon", position, rotation);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/ref.hpp"
#include "platform/net/net_client.hpp"

namespace tarmac {
class Component;
class SceneObject;
}  // namespace tarmac

namespace tarmac::net {

class NetworkView;

class NetSession final : public EngineSystem {
public:
    explicit NetSession(Engine& engine);
    ~NetSession() override;

    // The session of a running game (provided by the game's setup).
    static NetSession& install(Engine& engine);

    NetClient& client() { return *client_; }
    const NetClient& client() const { return *client_; }

    // Connects to the stored server address ("OnlineServerAddress", else 127.0.0.1:27960)
    // with this game's application version; false when the address is wrong.
    bool connect(const std::string& nickname);
    // A lossy, slow link for every later connection (tests and the fault runs).
    void setFaults(std::optional<FaultSettings> faults) { faults_ = faults; }
    // Overrides the stored address for every later connection.
    void setServerAddress(std::optional<std::string> address) { serverAddress_ = std::move(address); }
    std::string serverAddress() const;

    using Handler = std::function<void(const NetEvent&)>;
    void subscribe(const Component& owner, Handler handler);

    // Network-creates `templateName` at the pose: the object is made in the current scene at
    // once, its network view (on the object or a descendant) named for the room. Empty when
    // the template is unknown or this client is not in a room.
    Ref<SceneObject> instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation);

    // The master: loads `scene` for the whole room; another client: only here.
    void loadLevel(const std::string& scene);

    // The live view with that identifier, or nullptr.
    NetworkView* findView(std::uint32_t id) const;

    // EngineSystem: polls the client and hands out what arrived.
    void pollInput(Engine& engine) override;

    // Used by NetworkView.
    void registerView(NetworkView& view);
    void unregisterView(const NetworkView& view);

private:
    void dispatch(const NetEvent& event);
    void materializeRemoteViews();
    Ref<SceneObject> spawn(const std::string& templateName, const Vec3& position, const Quat& rotation,
                           std::uint32_t viewId);

    struct Subscriber {
        Ref<Component> owner;
        Handler handler;
    };

    Engine& engine_;
    std::unique_ptr<NetClient> client_;
    std::optional<FaultSettings> faults_;
    std::optional<std::string> serverAddress_;
    std::vector<Subscriber> subscribers_;
    std::map<std::uint32_t, Ref<NetworkView>> views_;
    // Remote views whose template this scene could not make: reported once per scene.
    std::set<std::uint32_t> unmakeable_;
};

}  // namespace tarmac::net
