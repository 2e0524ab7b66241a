#pragma once
// A network view on a scene object: the name by which the room's clients address that object.
// Remote calls sent to the view reach the handlers registered here, on every client that has
// the object; the owner writes the view's stream at every serialization tick and every other
// client reads it.
//
// Scene views (objects every client's scene holds, such as a manager panel) carry a fixed
// `viewId` below 100000 in the scene data and are owned by the room's master; views of
// network-created objects get their identifier from `NetSession::instantiate`.
//
//   auto& view = *object().get<net::NetworkView>();
//   view.onCall("RPCLoadNewCar", [this](const net::event::Call& c) { ... c.arguments[0].asInt() ... });
//   view.rpc("RPCLoadNewCar", net::CallTarget::All, {actor, car});
//   view.setStreamWriter([this](net::StreamWriter& out) { net::write(out, state()); });
//   view.setStreamReader([this](net::StreamReader& in, double sentTime) { ... });
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/component.hpp"
#include "platform/net/net_events.hpp"
#include "platform/net/net_value.hpp"
#include "platform/net/state_stream.hpp"

namespace tarmac::net {

class NetSession;
enum class CallTarget;

class NetworkView : public Component {
    TARMAC_COMPONENT(NetworkView)

    // 0 until assigned: set in the scene data for scene views, by the session for created ones.
    int viewId = 0;

    using CallHandler = std::function<void(const event::Call&)>;
    using StreamWriterFn = std::function<void(StreamWriter&)>;
    using StreamReaderFn = std::function<void(StreamReader&, double sentTime)>;

    static void describe(FieldList<NetworkView>& f);

    void Awake() override;
    void OnDestroy() override;

    // The actor that owns the view (the creator, or the master for a scene view); 0 when the
    // view is not known to a room.
    int ownerActor() const;
    // This client controls the view.
    bool isMine() const;
    std::uint32_t id() const { return static_cast<std::uint32_t>(viewId); }

    // The handler of calls named `name` on this view (one per name; a later one replaces it).
    void onCall(const std::string& name, CallHandler handler);
    // Sends a call to this view on every client of the room (this one too) or on the others.
    void rpc(const std::string& name, CallTarget target, const Arguments& arguments = {});

    void setStreamWriter(StreamWriterFn writer);
    void setStreamReader(StreamReaderFn reader);

    // Used by the session.
    void assign(std::uint32_t id);
    void deliver(const event::Call& call) const;
    void deliverStream(StreamReader& in, double sentTime) const;
    // Hands the writer to the client when this client owns the view.
    void attachWriter();

private:
    NetSession* session() const;

    std::map<std::string, CallHandler> handlers_;
    StreamWriterFn writer_;
    StreamReaderFn reader_;
    bool registered_ = false;
};

}  // namespace tarmac::net
