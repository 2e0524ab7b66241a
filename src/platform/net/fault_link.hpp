#pragma once
// A test switch for the transport: a UDP relay that drops a share of the datagrams and holds
// each other one for a fixed delay, in both directions. A client sends to the relay instead of
// the server; a server puts one in front of its own port. Every source address gets its own
// socket towards the target, so the target still sees one address per client. Pumped by the
// thread that owns it (the client's poll, the server's loop).
#include <cstdint>
#include <memory>
#include <string>

namespace tarmac::net {

struct FaultSettings {
    double drop = 0;           // share of datagrams lost, 0 to 1
    std::uint32_t delayMs = 0;  // added to every datagram that gets through
    std::uint64_t seed = 1;
};

class FaultLink {
public:
    // Listens on `listenPort` (0: any free port) of every interface and relays to the target.
    FaultLink(std::uint16_t listenPort, const std::string& targetHost, std::uint16_t targetPort, FaultSettings faults);
    ~FaultLink();
    FaultLink(const FaultLink&) = delete;
    FaultLink& operator=(const FaultLink&) = delete;

    std::uint16_t port() const;
    // Reads what arrived on every socket and sends what is due.
    void pump();
    std::uint64_t dropped() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac::net
