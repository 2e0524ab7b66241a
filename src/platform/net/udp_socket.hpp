#pragma once
// Plain UDP sockets on ENet's portable socket calls, for what runs beside the room service's
// connections: local network discovery and the test switch's lossy relay. Internal to
// src/platform/net (it includes ENet).
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarmac::net {

struct UdpOptions {
    bool reuseAddress = false;
    bool broadcast = false;
    int receiveBuffer = 0;  // bytes; 0 leaves the system's
};

// A non-blocking socket bound to `port` (0: any free one); throws std::runtime_error naming
// `what` when it cannot be had.
ENetSocket openUdpSocket(std::uint16_t port, const std::string& what, UdpOptions options = {});
std::uint16_t boundPort(ENetSocket socket);
void sendDatagram(ENetSocket socket, const ENetAddress& to, std::span<const std::uint8_t> bytes);

// Reads every datagram waiting on `socket` into `scratch`; `onDatagram(sender, data, size)`.
template <class F>
void drainDatagrams(ENetSocket socket, std::span<std::uint8_t> scratch, F&& onDatagram) {
    for (;;) {
        ENetBuffer buffer;
        buffer.data = scratch.data();
        buffer.dataLength = scratch.size();
        ENetAddress sender{};
        const int n = enet_socket_receive(socket, &sender, &buffer, 1);
        if (n <= 0) return;
        onDatagram(sender, scratch.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace tarmac::net
