/*
 * Lets a host and a player find each other by short UDP texts. The player's ask sends a question,
 * the host's pump replies to the sender with a text prepared in advance, and the player's pump
 * parses the replies into games. Both sides build and check texts with the same functions, and the
 * protocol version in them keeps different versions from seeing each other.
 */
#include "platform/net/lan_discovery.hpp"

#include <charconv>
#include <stdexcept>

#include "platform/net/protocol.hpp"
#include "platform/net/udp_socket.hpp"

namespace tarmac::net {

namespace {

ENetSocket openSocket(std::uint16_t port, bool broadcast) {
    // The system refuses sends to a broadcast address unless the socket has broadcast enabled, so
    // the searching side asks for it.
    return openUdpSocket(port, "local network discovery", {.reuseAddress = true, .broadcast = broadcast});
}

// Every text waiting on `s`; `onText(sender, text)`.
template <class F>
void drain(ENetSocket s, F&& onText) {
    std::uint8_t scratch[512];
    drainDatagrams(s, scratch, [&](const ENetAddress& sender, const std::uint8_t* data, std::size_t size) {
        onText(sender, std::string(reinterpret_cast<const char*>(data), size));
    });
}

void sendText(ENetSocket s, const ENetAddress& to, const std::string& text) {
    sendDatagram(s, to, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

std::string discoveryQuestion() { return "tarmac? " + std::to_string(kProtocolVersion); }

std::string discoveryAnswer(std::uint16_t serverPort, const std::string& name) {
    return "tarmac! " + std::to_string(kProtocolVersion) + " " + std::to_string(serverPort) + " " + name;
}

// For protocol version 1, "tarmac! 1 27000 Ann's game" gives port 27000 and the name "Ann's game";
// the name may contain spaces because it runs to the end. `port` is written on success alone, but
// `name` may have changed even when the result is false.
bool readDiscoveryAnswer(const std::string& text, std::uint16_t& port, std::string& name) {
    const std::string prefix = "tarmac! " + std::to_string(kProtocolVersion) + " ";
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    const char* begin = text.data() + prefix.size();
    const char* end = text.data() + text.size();
    unsigned value = 0;
    const auto [after, ec] = std::from_chars(begin, end, value);
    // Refuses 0 and numbers such as 70000 that would not fit the 16-bit port. The check against
    // `end` must come before `*after` is read.
    if (ec != std::errc() || value == 0 || value > 65535 || after == end || *after != ' ') return false;
    name = std::string(after + 1, end);
    if (!printableName(name, 64)) return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

struct LanAnnouncer::Impl {
    ENetSocket socket = ENET_SOCKET_NULL;
    std::string answer;
};

LanAnnouncer::LanAnnouncer(std::uint16_t serverPort, std::string name, std::uint16_t discoveryPort)
    : impl_(std::make_unique<Impl>()) {
    enet_initialize();
    impl_->socket = openSocket(discoveryPort, false);
    impl_->answer = discoveryAnswer(serverPort, name);
}

LanAnnouncer::~LanAnnouncer() {
    enet_socket_destroy(impl_->socket);
    enet_deinitialize();
}

std::uint16_t LanAnnouncer::port() const { return boundPort(impl_->socket); }

void LanAnnouncer::pump() {
    drain(impl_->socket, [&](const ENetAddress& from, const std::string& text) {
        // The whole text must match, so a question with another protocol version gets no reply.
        if (text == discoveryQuestion()) sendText(impl_->socket, from, impl_->answer);
    });
}

struct LanSearch::Impl {
    ENetSocket socket = ENET_SOCKET_NULL;
    ENetAddress ask{};
    std::vector<LanGame> seen;
};

LanSearch::LanSearch(std::uint16_t discoveryPort, std::string askAddress) : impl_(std::make_unique<Impl>()) {
    enet_initialize();
    impl_->socket = openSocket(0, true);
    if (enet_address_set_host_ip(&impl_->ask, askAddress.c_str()) < 0)
        throw std::runtime_error("local network discovery: not an address: " + askAddress);
    impl_->ask.port = discoveryPort;
}

LanSearch::~LanSearch() {
    enet_socket_destroy(impl_->socket);
    enet_deinitialize();
}

void LanSearch::ask() { sendText(impl_->socket, impl_->ask, discoveryQuestion()); }

// Returns the games not reported before by this search: `seen` lasts as long as the search, so
// asking again does not list a game twice. A game that changes its name or port counts as new.
std::vector<LanGame> LanSearch::pump() {
    std::vector<LanGame> found;
    drain(impl_->socket, [&](const ENetAddress& from, const std::string& text) {
        LanGame game;
        if (!readDiscoveryAnswer(text, game.port, game.name)) return;
        char host[64] = "";
        enet_address_get_host_ip(&from, host, sizeof host);
        // The host comes from the sender's address, as the answer carries just the port and name.
        game.host = host;
        for (const LanGame& g : impl_->seen)
            if (g == game) return;
        impl_->seen.push_back(game);
        found.push_back(game);
    });
    return found;
}

}  // namespace tarmac::net
