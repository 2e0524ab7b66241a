/*
 * Opens, queries and sends on ENet datagram sockets. The caller owns the raw handle that
 * openUdpSocket returns and must destroy it.
 */
#include "platform/net/udp_socket.hpp"

#include <stdexcept>

namespace tarmac::net {

ENetSocket openUdpSocket(std::uint16_t port, const std::string& what, UdpOptions options) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) throw std::runtime_error(what + ": no socket");
    // Has to come before the bind, which is where address reuse is decided.
    if (options.reuseAddress) enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress any{ENET_HOST_ANY, port};
    if (enet_socket_bind(s, &any) < 0) {
        // The handle has no destructor, so it is released before the throw.
        enet_socket_destroy(s);
        throw std::runtime_error(what + ": cannot bind UDP port " + std::to_string(port));
    }
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    if (options.broadcast) enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    if (options.receiveBuffer > 0) enet_socket_set_option(s, ENET_SOCKOPT_RCVBUF, options.receiveBuffer);
    return s;
}

std::uint16_t boundPort(ENetSocket socket) {
    // Zeroed first, so a failed query gives port 0.
    ENetAddress a{};
    enet_socket_get_address(socket, &a);
    return a.port;
}

void sendDatagram(ENetSocket socket, const ENetAddress& to, std::span<const std::uint8_t> bytes) {
    ENetBuffer buffer;
    // ENetBuffer also serves receives, hence its non-const pointer; sending only reads the bytes.
    buffer.data = const_cast<std::uint8_t*>(bytes.data());
    buffer.dataLength = bytes.size();
    enet_socket_send(socket, &to, &buffer, 1);
}

}  // namespace tarmac::net
