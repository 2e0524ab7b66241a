#pragma once
// `tarmac --host`: the room server on a thread of the game, for the players of the local
// network, and this game's own client pointed at it.
#include <cstdint>
#include <memory>

#include "platform/net/lan_discovery.hpp"
#include "platform/net/server_address.hpp"
#include "server/server_thread.hpp"

namespace tarmac {
class Engine;
}

namespace tarmac::app {

// The running server, or null (the reason printed) when it cannot listen.
// Port 0: any free one (tests).
std::unique_ptr<server::ServerThread> hostOnLocalNetwork(Engine& engine, std::uint16_t port = net::kDefaultServerPort,
                                                         std::uint16_t discoveryPort = net::kDiscoveryPort);

}  // namespace tarmac::app
