/*
 * Runs the room logic over one ENet host, on the thread that calls `service`. Each event goes
 * through `handle` into the core, and `deliver` then turns what the core queued into ENet packets
 * before the next event is taken. The core knows a connection only by its ClientId, which is
 * stored in the ENet peer and mapped back through `peers`. With faults set, a link holds the
 * public port in front of the host and is pumped at both ends of a round.
 */
#include "server/server.hpp"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <enet/enet.h>
#include <fmt/format.h>

namespace tarmac::server {

namespace {

constexpr std::size_t kMaxStreamSamples = 1 << 20;
// Events handled between two flushes: small, so that a busy round holds no reply back for long.
constexpr int kBatch = 64;

std::string addressText(const ENetAddress& a) {
    char host[64] = "?";
    enet_address_get_host_ip(&a, host, sizeof host);
    return fmt::format("{}:{}", host, a.port);
}

// Reads back the id that the connect event stored; a null `data` gives 0, while ids are handed out
// from 1.
ClientId idOf(const ENetPeer* peer) { return static_cast<ClientId>(reinterpret_cast<std::uintptr_t>(peer->data)); }

}  // namespace

struct Server::Impl {
    ServerOptions options;
    Log& log;
    ServerCore core;
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> host{nullptr, &enet_host_destroy};
    std::unique_ptr<net::FaultLink> link;
    std::unique_ptr<net::LanAnnouncer> announcer;
    // An entry lives from the connect event to the disconnect event, so a peer told to leave stays
    // here until ENet reports it gone.
    std::map<ClientId, ENetPeer*> peers;
    ClientId nextId = 1;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    ServerStats stats;
    bool keepTimes = false;
    // Arrival times of the streams relayed in this round; they become samples once the round is
    // flushed.
    std::vector<std::chrono::steady_clock::time_point> pendingStreams;

    Impl(ServerOptions o, Log& l) : options(std::move(o)), log(l), core(options.limits, l) {}

    std::uint32_t now() const {
        // The cast wraps after about 49.7 days. The core takes differences in 32-bit unsigned
        // arithmetic, which stay right across the wrap.
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    }

    void deliver() {
        for (const Outgoing& out : core.outbox()) {
            const bool reliable = out.channel == net::kReliableChannel;
            // One packet serves all recipients, as ENet counts a reference for each peer it is
            // queued on.
            ENetPacket* packet = enet_packet_create(out.bytes->data(), out.bytes->size(),
                                                    reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            for (ClientId to : out.to) {
                const auto at = peers.find(to);
                if (at != peers.end()) enet_peer_send(at->second, out.channel, packet);
            }
            // No peer took the packet, so ENet will not free it.
            if (packet->referenceCount == 0) enet_packet_destroy(packet);
        }
        core.clearOutbox();
        for (ClientId id : core.disconnects()) {
            const auto at = peers.find(id);
            // Waits for packets already queued, so the refusal that the core sent just before
            // still goes out.
            if (at != peers.end()) enet_peer_disconnect_later(at->second, 0);
        }
        core.clearDisconnects();
    }

    void handle(const ENetEvent& event) {
        switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            const ClientId id = nextId++;
            event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers[id] = event.peer;
            enet_peer_timeout(event.peer, net::kResendLimit, options.peerTimeoutMs, std::max(options.peerTimeoutMs, net::kGiveUpMs));
            log.info(fmt::format("connection {} from {}", id, addressText(event.peer->address)));
            // On a connect event `data` is the number the client passed when connecting; the core
            // reads it as the protocol version.
            core.connect(id, event.data, now());
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            const ClientId id = idOf(event.peer);
            // `receive` returns nothing, so a rise in this counter is how an accepted stream is
            // told from other messages.
            const auto streamsBefore = core.stats().streamsRelayed;
            const auto arrived = std::chrono::steady_clock::now();
            core.receive(id, event.channelID, {event.packet->data, event.packet->dataLength}, now());
            if (keepTimes && core.stats().streamsRelayed != streamsBefore) pendingStreams.push_back(arrived);
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            const ClientId id = idOf(event.peer);
            peers.erase(id);
            core.disconnected(id, "connection closed or timed out");
            event.peer->data = nullptr;
            break;
        }
        default: break;
        }
    }
};

Server::Server(ServerOptions options, Log& log) : impl_(std::make_unique<Impl>(std::move(options), log)) {
    enet_initialize();
    Impl& m = *impl_;
    // With faults on, the link takes the configured port and the host any free one behind it.
    ENetAddress address{ENET_HOST_ANY, m.options.faults ? std::uint16_t(0) : m.options.port};
    m.host.reset(enet_host_create(&address, m.options.maxConnections, net::kChannelCount, 0, 0));
    if (!m.host) {
        // The destructor does not run when the constructor throws, so the library is shut down
        // here.
        enet_deinitialize();
        throw std::runtime_error(fmt::format("cannot listen on UDP port {}: is another server running there?",
                                             m.options.port));
    }
    m.host->maximumPacketSize = 64 * 1024;
    if (m.options.faults) m.link = std::make_unique<net::FaultLink>(m.options.port, "127.0.0.1", m.host->address.port,
                                                                     *m.options.faults);
    // Comes after the link, because `port()` asks the link first: the announced port must be the
    // one clients reach.
    if (m.options.lanName)
        m.announcer = std::make_unique<net::LanAnnouncer>(port(), *m.options.lanName, m.options.discoveryPort);
}

Server::~Server() {
    // Left to Impl's destructor, the host would be destroyed after ENet had shut down.
    impl_->host.reset();
    enet_deinitialize();
}

std::uint16_t Server::port() const { return impl_->link ? impl_->link->port() : impl_->host->address.port; }

std::uint32_t Server::now() const { return impl_->now(); }

std::uint16_t Server::discoveryPort() const { return impl_->announcer ? impl_->announcer->port() : 0; }

void Server::service(std::uint32_t timeoutMs) {
    Impl& m = *impl_;
    if (m.link) {
        m.link->pump();
        // Keeps the wait short so that the link is pumped often.
        timeoutMs = std::min<std::uint32_t>(timeoutMs, 1);
    }
    ENetEvent event;
    int got = enet_host_service(m.host.get(), &event, timeoutMs);
    for (int handled = 0; got > 0 && handled < kBatch; ++handled) {
        m.handle(event);
        m.deliver();
        got = enet_host_service(m.host.get(), &event, 0);
    }
    // The loop stopped at its batch limit with one more event already taken from ENet, which would
    // be lost if not handled here. A round thus handles up to 65.
    if (got > 0) {
        m.handle(event);
        m.deliver();
    }
    enet_host_flush(m.host.get());
    if (m.link) m.link->pump();
    if (m.announcer) m.announcer->pump();
    if (!m.pendingStreams.empty()) {
        const auto flushed = std::chrono::steady_clock::now();
        for (const auto& arrived : m.pendingStreams) {
            // Drops the older half at once, so the shift of the vector comes once in 524288
            // samples and not with each new one.
            if (m.stats.streamMicros.size() >= kMaxStreamSamples) m.stats.streamMicros.erase(m.stats.streamMicros.begin(), m.stats.streamMicros.begin() + kMaxStreamSamples / 2);
            m.stats.streamMicros.push_back(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(flushed - arrived).count()));
        }
        m.pendingStreams.clear();
    }
}

void Server::run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) service(50);
    // This only starts the goodbyes; the entries leave `peers` as `service` handles the disconnect
    // events below.
    for (const auto& [id, peer] : impl_->peers) enet_peer_disconnect(peer, 0);
    // Gives the goodbyes a moment to leave; the clients time out otherwise.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!impl_->peers.empty() && std::chrono::steady_clock::now() < until) service(10);
}

const ServerCore& Server::core() const { return impl_->core; }

const ServerStats& Server::stats() {
    impl_->stats.core = impl_->core.stats();
    impl_->stats.bytesSent = impl_->host->totalSentData;
    impl_->stats.bytesReceived = impl_->host->totalReceivedData;
    return impl_->stats;
}

void Server::keepStreamTimes(bool keep) { impl_->keepTimes = keep; }

}  // namespace tarmac::server
