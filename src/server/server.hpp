#pragma once
// The room service on ENet: one thread calls `service` (or `run`) and owns everything; the
// checks and the rooms are the core's (server_core.hpp).
//
//   Log log;
//   Server server({.port = 27960}, log);
//   std::atomic<bool> stop{false};
//   server.run(stop);   // until stop is set
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/net/fault_link.hpp"
#include "platform/net/lan_discovery.hpp"
#include "platform/net/protocol.hpp"
#include "server/server_core.hpp"

namespace tarmac::server {

inline constexpr std::uint16_t kDefaultPort = 27960;

struct ServerOptions {
    std::uint16_t port = 0;  // 0: any free port (see Server::port)
    net::Limits limits;
    std::size_t maxConnections = 4095;
    // A client that answers nothing for this long is dropped and its room told.
    std::uint32_t peerTimeoutMs = 5000;
    // Test switch: a lossy, slow link in front of the port.
    std::optional<net::FaultSettings> faults;
    // When set, the server answers local network searches with this name (lan_discovery.hpp)
    // on `discoveryPort` (0: any free port).
    std::optional<std::string> lanName;
    std::uint16_t discoveryPort = net::kDiscoveryPort;
};

struct ServerStats {
    CoreStats core;
    // Time from a stream's arrival to the flush that sends it on, in microseconds, one sample
    // per accepted stream message (the most recent 1 << 20).
    std::vector<std::uint32_t> streamMicros;
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
};

class Server {
public:
    Server(ServerOptions options, Log& log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::uint16_t port() const;
    // Where local network searches are answered; 0 without a LAN name.
    std::uint16_t discoveryPort() const;
    // One round: waits up to `timeoutMs` for traffic, handles all that came, sends the replies.
    void service(std::uint32_t timeoutMs);
    // Rounds until `stop` is set, then disconnects every client.
    void run(const std::atomic<bool>& stop);
    // Milliseconds since the server started: the service clock.
    std::uint32_t now() const;

    const ServerCore& core() const;
    const ServerStats& stats();
    void keepStreamTimes(bool keep);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::server
