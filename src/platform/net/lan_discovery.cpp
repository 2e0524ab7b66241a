#include "platform/net/lan_discovery.hpp"

#include <charconv>
#include <stdexcept>

#include <enet/enet.h>

#include "platform/net/protocol.hpp"

namespace tarmac::net {

namespace {

ENetSocket openSocket(std::uint16_t port, bool broadcast) {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (s == ENET_SOCKET_NULL) throw std::runtime_error("local network discovery: no socket");
    enet_socket_set_option(s, ENET_SOCKOPT_REUSEADDR, 1);
    ENetAddress any{ENET_HOST_ANY, port};
    if (enet_socket_bind(s, &any) < 0) {
        enet_socket_destroy(s);
        throw std::runtime_error("local network discovery: cannot bind UDP port " + std::to_string(port));
    }
    enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
    if (broadcast) enet_socket_set_option(s, ENET_SOCKOPT_BROADCAST, 1);
    return s;
}

template <class F>
void drain(ENetSocket s, F&& onText) {
    char data[512];
    for (;;) {
        ENetBuffer buffer;
        buffer.data = data;
        buffer.dataLength = sizeof data;
        ENetAddress sender{};
        const int n = enet_socket_receive(s, &sender, &buffer, 1);
        if (n <= 0) return;
        onText(sender, std::string(data, static_cast<std::size_t>(n)));
    }
}

void sendText(ENetSocket s, const ENetAddress& to, const std::string& text) {
    ENetBuffer buffer;
        buffer.data = const_cast<char*>(text.data());
        buffer.dataLength = text.size();
    enet_socket_send(s, &to, &buffer, 1);
}

}  // namespace

std::string discoveryQuestion() { return "tarmac? " + std::to_string(kProtocolVersion); }

std::string discoveryAnswer(std::uint16_t serverPort, const std::string& name) {
    return "tarmac! " + std::to_string(kProtocolVersion) + " " + std::to_string(serverPort) + " " + name;
}

bool readDiscoveryAnswer(const std::string& text, std::uint16_t& port, std::string& name) {
    const std::string prefix = "tarmac! " + std::to_string(kProtocolVersion) + " ";
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    const char* begin = text.data() + prefix.size();
    const char* end = text.data() + text.size();
    unsigned value = 0;
    const auto [after, ec] = std::from_chars(begin, end, value);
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

std::uint16_t LanAnnouncer::port() const {
    ENetAddress a{};
    enet_socket_get_address(impl_->socket, &a);
    return a.port;
}

void LanAnnouncer::pump() {
    drain(impl_->socket, [&](const ENetAddress& from, const std::string& text) {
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

std::vector<LanGame> LanSearch::pump() {
    std::vector<LanGame> found;
    drain(impl_->socket, [&](const ENetAddress& from, const std::string& text) {
        LanGame game;
        if (!readDiscoveryAnswer(text, game.port, game.name)) return;
        char host[64] = "";
        enet_address_get_host_ip(&from, host, sizeof host);
        game.host = host;
        for (const LanGame& g : impl_->seen)
            if (g == game) return;
        impl_->seen.push_back(game);
        found.push_back(game);
    });
    return found;
}

}  // namespace tarmac::net
