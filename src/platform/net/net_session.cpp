/*
 * Carries room traffic between the client and the scene once per frame. `pollInput` drains the
 * client's events through `dispatch`, which routes calls and streams to the view registered under
 * their identifier and passes everything but streams on to the subscribers; it then makes objects
 * for remote views that the scene lacks. `views_` is the shared state: network views enter and
 * leave it through `registerView` and `unregisterView`, and both the routing and the search for
 * missing objects look there.
 */
#include "platform/net/net_session.hpp"

#include <type_traits>
#include <variant>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/template_library.hpp"
#include "platform/net/network_view.hpp"
#include "platform/net/server_address.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac::net {

NetSession::NetSession(Engine& engine) : engine_(engine), client_(std::make_unique<NetClient>()) {}

NetSession::~NetSession() = default;

NetSession& NetSession::install(Engine& engine) { return engine.provide(std::make_unique<NetSession>(engine)); }

// The override wins over the stored address, which wins over the default. An empty stored text
// counts as not set, while an override is returned as it is, even when empty.
std::string NetSession::serverAddress() const {
    if (serverAddress_) return *serverAddress_;
    if (const auto* store = engine_.service<SettingsStore>())
        if (store->hasKey(kServerAddressKey)) {
            std::string stored = store->getString(kServerAddressKey);
            if (!stored.empty()) return stored;
        }
    return kDefaultServerAddress;
}

bool NetSession::connect(const std::string& nickname) {
    // The settings are built afresh on each call, so an address or fault change made while
    // connected waits for the next `connect`.
    ClientSettings settings;
    settings.serverAddress = serverAddress();
    settings.faults = faults_;
    engine_.log().info("connecting to the room server at " + settings.serverAddress + " as " + nickname);
    return client_->connect(settings, nickname);
}

void NetSession::subscribe(const Component& owner, Handler handler) {
    // Holding the owner by `Ref` lets `dispatch` notice that it has been destroyed. Subscribing
    // twice adds two entries, and both handlers run.
    subscribers_.push_back({Ref<Component>(const_cast<Component&>(owner)), std::move(handler)});
}

Ref<SceneObject> NetSession::instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation) {
    auto* templates = engine_.service<TemplateLibrary>();
    // Checked before the client is asked, so the room gets no view from here whose object this
    // game could not make.
    if (!templates || !templates->find(templateName)) {
        engine_.log().error("network creation of '" + templateName + "': no template of that name");
        return {};
    }
    if (!client_->inRoom()) {
        engine_.log().warning("network creation of '" + templateName + "' outside a room: not made");
        return {};
    }
    // The client goes first because `spawn` needs the identifier it hands out.
    const NetView view = client_->instantiate(templateName, position, rotation);
    return spawn(templateName, position, rotation, view.id);
}

Ref<SceneObject> NetSession::spawn(const std::string& templateName, const Vec3& position, const Quat& rotation,
                                   std::uint32_t viewId) {
    auto* templates = engine_.service<TemplateLibrary>();
    const SceneObject* original = templates ? templates->find(templateName) : nullptr;
    if (!original) return {};
    SceneObject& made = engine_.scene().instantiate(*original, position, rotation);
    if (auto* view = made.getInChildren<NetworkView>(true))
        view->assign(viewId);
    else
        engine_.log().warning("network-created '" + templateName + "' has no network view");
    return Ref<SceneObject>(made);
}

void NetSession::loadLevel(const std::string& scene) { client_->loadLevel(scene); }

NetworkView* NetSession::findView(std::uint32_t id) const {
    const auto at = views_.find(id);
    return at == views_.end() ? nullptr : at->second.get();
}

// A later view with the same identifier takes over the entry.
void NetSession::registerView(NetworkView& view) { views_[view.id()] = Ref<NetworkView>(view); }

void NetSession::unregisterView(const NetworkView& view) {
    const auto at = views_.find(view.id());
    // Erases only a dead entry or this view's own. If view A held 7 and B has since registered as
    // 7, destroying A must leave B reachable.
    if (at != views_.end() && (!at->second || at->second.get() == &view)) views_.erase(at);
}

void NetSession::pollInput(Engine&) {
    for (const NetEvent& event : client_->poll()) dispatch(event);
    // Runs after the events, so identifiers released by a join or level load in this batch are
    // tried again in the same frame.
    materializeRemoteViews();
}

void NetSession::dispatch(const NetEvent& event) {
    if (const auto* load = std::get_if<event::LevelLoad>(&event)) {
        // A template missing before may exist now, so every failed identifier gets another try,
        // and another warning if it fails again.
        unmakeable_.clear();
        engine_.log().info("the room loads " + load->scene);
        engine_.loadScene(load->scene);
    } else if (std::holds_alternative<event::JoinedRoom>(event) || std::holds_alternative<event::LeftRoom>(event)) {
        unmakeable_.clear();
    }
    if (const auto* call = std::get_if<event::Call>(&event)) {
        if (NetworkView* view = findView(call->view))
            view->deliver(*call);
        else
            engine_.log().debug("call " + call->name + " for view " + std::to_string(call->view) + ": not in this scene");
        // Subscribers hear of it too, after its view has acted on it.
    }
    if (const auto* stream = std::get_if<event::StreamReceived>(&event)) {
        if (NetworkView* view = findView(stream->view)) {
            StreamReader in(stream->data);
            view->deliverStream(in, stream->sentTime);
        }
        // Streams end here, whether or not the view was found: subscribers do not get them, and
        // one for an unknown view is dropped without a log line.
        return;
    }
    // Handlers may subscribe more while they run: walk a copy.
    const std::vector<Subscriber> now = subscribers_;
    // The owner is tested just before each call because an earlier handler may have destroyed or
    // disabled it. A handler added during this walk first hears the next event.
    for (const Subscriber& s : now)
        if (s.owner && s.owner->isActiveAndEnabled()) s.handler(event);
    // Only destroyed owners are dropped; a disabled one misses events but keeps its subscription.
    std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner; });
}

void NetSession::materializeRemoteViews() {
    if (!client_->inRoom()) return;
    const int me = client_->localActor();
    // Collect first: making an object may run components that touch the client.
    std::vector<NetView> missing;
    // Skips this client's own views, which `instantiate` has already made, those present in the
    // scene and those that failed before.
    for (const auto& [id, view] : client_->views())
        if (view.owner != me && !findView(id) && !unmakeable_.count(id)) missing.push_back(view);
    for (const NetView& view : missing) {
        if (!spawn(view.templateName, view.position, view.rotation, view.id)) {
            // Without this the same view would be tried and warned about every frame.
            unmakeable_.insert(view.id);
            engine_.log().warning("view " + std::to_string(view.id) + " of actor " + std::to_string(view.owner) +
                                  ": no template '" + view.templateName + "' in this game");
        }
    }
}

}  // namespace tarmac::net
