/*
 * Relays UDP datagrams between clients and one target, losing some and delaying the rest. Each
 * pump reads the listening socket and the per-client upstream sockets, passes what it reads
 * through one shared queue, and sends the entries whose time has come. Replies are matched to a
 * client by the upstream socket they arrive on.
 */
#include "platform/net/fault_link.hpp"

#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/net/udp_socket.hpp"

namespace tarmac::net {

namespace {

// The port fills the low 16 bits and the host the bits above, so two clients behind one host
// address stay apart.
std::uint64_t key(const ENetAddress& a) { return std::uint64_t(a.host) << 16 | a.port; }

ENetSocket openSocket(std::uint16_t port) { return openUdpSocket(port, "fault link", {.receiveBuffer = 1 << 20}); }

}  // namespace

struct FaultLink::Impl {
    struct Held {
        std::chrono::steady_clock::time_point due;
        ENetSocket from;
        ENetAddress to;
        std::vector<std::uint8_t> bytes;
    };
    struct Upstream {
        ENetSocket socket;
        ENetAddress source;
    };

    ENetSocket listen = ENET_SOCKET_NULL;
    ENetAddress target{};
    FaultSettings faults;
    Random random;
    std::map<std::uint64_t, Upstream> upstreams;
    std::deque<Held> held;
    std::uint64_t dropped = 0;

    // Decides the fate of a datagram on arrival. The bytes are copied, since `data` points into a
    // scratch buffer that is gone by the time the datagram is sent.
    void hold(ENetSocket from, const ENetAddress& to, const std::uint8_t* data, std::size_t size) {
        if (faults.drop > 0 && random.value() < faults.drop) {
            ++dropped;
            return;
        }
        // One fixed delay for all keeps the queue sorted by due time, which lets pump look at the
        // front alone. A delay that varied per datagram would break that.
        held.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(faults.delayMs), from, to,
                        std::vector<std::uint8_t>(data, data + size)});
    }

    // Reads every datagram waiting on `s`; `onDatagram(sender, data, size)`.
    template <class F>
    static void drain(ENetSocket s, F&& onDatagram) {
        std::uint8_t scratch[4096];
        drainDatagrams(s, scratch, onDatagram);
    }
};

FaultLink::FaultLink(std::uint16_t listenPort, const std::string& targetHost, std::uint16_t targetPort,
                     FaultSettings faults)
    : impl_(std::make_unique<Impl>()) {
    enet_initialize();
    impl_->faults = faults;
    impl_->random.reseed(faults.seed);
    if (enet_address_set_host(&impl_->target, targetHost.c_str()) < 0)
        throw std::runtime_error("fault link: unknown host " + targetHost);
    impl_->target.port = targetPort;
    impl_->listen = openSocket(listenPort);
}

FaultLink::~FaultLink() {
    for (auto& [k, up] : impl_->upstreams) enet_socket_destroy(up.socket);
    enet_socket_destroy(impl_->listen);
    enet_deinitialize();
}

std::uint16_t FaultLink::port() const { return boundPort(impl_->listen); }

void FaultLink::pump() {
    Impl& m = *impl_;
    Impl::drain(m.listen, [&](const ENetAddress& source, const std::uint8_t* data, std::size_t size) {
        auto at = m.upstreams.find(key(source));
        // The first datagram from a new source opens its socket, on any free port; it stays open
        // until the relay is destroyed.
        if (at == m.upstreams.end()) at = m.upstreams.emplace(key(source), Impl::Upstream{openSocket(0), source}).first;
        m.hold(at->second.socket, m.target, data, size);
    });
    for (auto& entry : m.upstreams) {
        const Impl::Upstream& up = entry.second;
        Impl::drain(up.socket, [&](const ENetAddress&, const std::uint8_t* data, std::size_t size) {
            m.hold(m.listen, up.source, data, size);
        });
    }
    // Read after the draining, so with a delay of 0 a datagram leaves in the same pump that read
    // it.
    const auto now = std::chrono::steady_clock::now();
    while (!m.held.empty() && m.held.front().due <= now) {
        Impl::Held& h = m.held.front();
        sendDatagram(h.from, h.to, h.bytes);
        m.held.pop_front();
    }
}

std::uint64_t FaultLink::dropped() const { return impl_->dropped; }

}  // namespace tarmac::net
