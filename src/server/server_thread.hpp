#pragma once
// The room service on a thread of its own, as the game runs it when a player hosts: the
// server starts listening in the constructor (so a port in use fails at once) and stops when
// this object goes. The thread keeps its own log; the game thread never touches the server.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "platform/core/log.hpp"
#include "server/server.hpp"

namespace tarmac::server {

class ServerThread {
public:
    explicit ServerThread(ServerOptions options);
    ~ServerThread();
    ServerThread(const ServerThread&) = delete;
    ServerThread& operator=(const ServerThread&) = delete;

    std::uint16_t port() const { return port_; }
    std::uint16_t discoveryPort() const { return discoveryPort_; }

private:
    Log log_{256, false};
    std::unique_ptr<Server> server_;
    std::uint16_t port_ = 0;
    std::uint16_t discoveryPort_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace tarmac::server
