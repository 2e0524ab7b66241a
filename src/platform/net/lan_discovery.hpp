#pragma once
// Finding a game hosted on the local network. A host answers on kDiscoveryPort; a player
// looking for games broadcasts a question there and collects the answers (each names the
// host's room server port and a display name). Both sides are pumped by their owner's loop.
//
//   LanAnnouncer announcer(serverPort, "Ann's game");   // host: announcer.pump() in its loop
//   LanSearch search;  search.ask();                    // player
//   for (const LanGame& game : search.pump()) ...       // HOST:PORT of each answer
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarmac::net {

inline constexpr std::uint16_t kDiscoveryPort = 27961;

struct LanGame {
    std::string host;
    std::uint16_t port = 0;
    std::string name;
    bool operator==(const LanGame&) const = default;
};

class LanAnnouncer {
public:
    // `discoveryPort` 0: any free port (see port()).
    LanAnnouncer(std::uint16_t serverPort, std::string name, std::uint16_t discoveryPort = kDiscoveryPort);
    ~LanAnnouncer();
    std::uint16_t port() const;
    // Answers every question that arrived.
    void pump();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class LanSearch {
public:
    // `askAddress` is where questions go: the local network's broadcast address by default.
    explicit LanSearch(std::uint16_t discoveryPort = kDiscoveryPort, std::string askAddress = "255.255.255.255");
    ~LanSearch();
    void ask();
    // The games that answered since the last pump, each once.
    std::vector<LanGame> pump();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The texts on the wire: "tarmac? 1" and "tarmac! 1 PORT NAME" (1: the protocol version).
std::string discoveryQuestion();
std::string discoveryAnswer(std::uint16_t serverPort, const std::string& name);
// The port and name of an answer, or false when it is none.
bool readDiscoveryAnswer(const std::string& text, std::uint16_t& port, std::string& name);

}  // namespace tarmac::net
