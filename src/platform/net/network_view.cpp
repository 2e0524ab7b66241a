/*
 * Ties a scene object to its identifier in the room and passes calls and streams between its
 * components and the client. `assign` registers the view with the session, then `attachWriter`
 * offers the stream writer to the client if this client owns the view. `registered_` records
 * whether that registration was made, so reassigning or destroying the view knows to withdraw it.
 */
#include "platform/net/network_view.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/net/net_session.hpp"

namespace tarmac::net {

void NetworkView::describe(FieldList<NetworkView>& f) { f.field<&NetworkView::viewId>("viewId"); }

NetSession* NetworkView::session() const { return engine().service<NetSession>(); }

void NetworkView::Awake() {
    if (viewId > 0) assign(id());
}

void NetworkView::OnDestroy() {
    NetSession* s = session();
    if (!s || !registered_) return;
    // Comes before the view is withdrawn, so the client stops asking a dying object for its
    // stream.
    if (isMine() && writer_) s->client().clearViewWriter(id());
    s->unregisterView(*this);
    registered_ = false;
}

void NetworkView::assign(std::uint32_t newId) {
    NetSession* s = session();
    // Must precede the change of `viewId`, since the session looks the entry up by `id()`: going
    // from 7 to 9, a later call would leave 7 behind.
    if (registered_ && s) s->unregisterView(*this);
    viewId = static_cast<int>(newId);
    registered_ = false;
    if (!s || newId == 0) return;
    s->registerView(*this);
    registered_ = true;
    attachWriter();
}

int NetworkView::ownerActor() const {
    const NetSession* s = session();
    return s && viewId > 0 ? s->client().ownerOf(id()) : 0;
}

bool NetworkView::isMine() const {
    const NetSession* s = session();
    return s && viewId > 0 && s->client().isMine(id());
}

void NetworkView::onCall(const std::string& name, CallHandler handler) { handlers_[name] = std::move(handler); }

void NetworkView::rpc(const std::string& name, CallTarget target, const Arguments& arguments) {
    NetSession* s = session();
    if (!s || viewId <= 0) {
        log().warning("call " + name + " on a network view with no identifier: not sent");
        return;
    }
    s->client().rpc(id(), name, target, arguments);
}

void NetworkView::setStreamWriter(StreamWriterFn writer) {
    writer_ = std::move(writer);
    attachWriter();
}

void NetworkView::setStreamReader(StreamReaderFn reader) { reader_ = std::move(reader); }

// Called from both `assign` and `setStreamWriter`, so the identifier and the writer may come in
// either order; the call that completes the pair attaches it.
void NetworkView::attachWriter() {
    NetSession* s = session();
    if (!s || !writer_ || viewId <= 0 || !isMine()) return;
    // The client keeps the lambda, which may outlast this object, so it holds a `Ref` and not
    // `this`. Reading `writer_` at each call also picks up a replaced writer.
    Ref<NetworkView> self(this);
    s->client().setViewWriter(id(), [self](StreamWriter& out) {
        if (self && self->writer_ && self->isActiveAndEnabled()) self->writer_(out);
    });
}

void NetworkView::deliver(const event::Call& call) const {
    const auto at = handlers_.find(call.name);
    if (at == handlers_.end()) {
        log().debug("call " + call.name + " on view " + std::to_string(viewId) + ": no handler here");
        return;
    }
    at->second(call);
}

void NetworkView::deliverStream(StreamReader& in, double sentTime) const {
    // The owner is the source of the state and ignores any stream for its own view.
    if (reader_ && !isMine()) reader_(in, sentTime);
}

}  // namespace tarmac::net
