/*
 * Starts a room server on its own thread and stores its loopback address as the server to join, so
 * the hosting game can be a client of itself.
 */
#include "app/host_server.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>

#include "platform/core/engine.hpp"
#include "platform/settings/settings_store.hpp"

namespace tarmac::app {

std::unique_ptr<server::ServerThread> hostOnLocalNetwork(Engine& engine, std::uint16_t port, std::uint16_t discoveryPort) {
    server::ServerOptions options;
    options.port = port;
    options.discoveryPort = discoveryPort;
    char name[256] = {};
    // One byte is held back from gethostname, so the zeroed buffer stays terminated even when the
    // name is cut.
    options.lanName = gethostname(name, sizeof name - 1) == 0 && name[0] ? std::string(name) : std::string("tarmac");
    try {
        auto hosted = std::make_unique<server::ServerThread>(std::move(options));
        // The port is asked of the server, since a requested 0 means any free one.
        if (auto* store = engine.service<SettingsStore>())
            store->setString(net::kServerAddressKey, "127.0.0.1:" + std::to_string(hosted->port()));
        std::printf("hosting a room server on UDP port %u (local network searches answered on port %u)\n",
                    hosted->port(), hosted->discoveryPort());
        return hosted;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarmac: --host: %s\n", e.what());
        return nullptr;
    }
}

}  // namespace tarmac::app
