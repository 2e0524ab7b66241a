#pragma once
// The room service without its transport: clients connect, send bytes on a channel and
// leave; the core checks every message, keeps the lobby and the rooms, and queues what to
// send to whom. The ENet loop (server.hpp) moves the bytes; tests and the fuzz target drive
// the core directly.
//
//   ServerCore core(limits, log);
//   core.connect(7, kProtocolVersion, nowMs);
//   core.receive(7, kReliableChannel, bytes, nowMs);
//   for (const Outgoing& out : core.outbox()) ...;  core.clearOutbox();
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/net/protocol.hpp"
#include "server/lobby.hpp"

namespace tarmac::server {

struct Outgoing {
    net::Channel channel = net::kReliableChannel;
    std::shared_ptr<const net::Bytes> bytes;
    std::vector<ClientId> to;
};

struct CoreStats {
    std::uint64_t streamsRelayed = 0;  // stream messages accepted (each sent to the room's others)
    std::uint64_t dropped = 0;         // messages refused
};

class ServerCore {
public:
    ServerCore(net::Limits limits, Log& log, std::unique_ptr<Lobby> lobby = nullptr);

    // A new connection that says it speaks `version`; false when refused (the refusal is queued
    // and the client is in `disconnects()`).
    bool connect(ClientId client, std::uint32_t version, std::uint32_t nowMs);
    void receive(ClientId client, std::uint8_t channel, std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
    // The connection is gone (left, timed out or disconnected by us): its room is told.
    void disconnected(ClientId client, const std::string& reason);

    const std::vector<Outgoing>& outbox() const { return outbox_; }
    void clearOutbox() { outbox_.clear(); }
    // Clients to disconnect once their last messages are sent.
    const std::vector<ClientId>& disconnects() const { return disconnects_; }
    void clearDisconnects() { disconnects_.clear(); }

    const net::Limits& limits() const { return limits_; }
    const Lobby& lobby() const { return *lobby_; }
    std::size_t clientCount() const { return clients_.size(); }
    const CoreStats& stats() const { return stats_; }

private:
    struct Client {
        ClientId id = 0;
        bool welcomed = false;
        bool inLobby = false;
        std::string nickname;
        std::string appVersion;
        std::string room;  // empty outside a room
        int actor = 0;
        double tokens = 0;
        std::uint32_t tokensAt = 0;
        double strikes = 0;
        std::uint32_t strikesAt = 0;
        bool kicked = false;
    };

    Client* client(ClientId id);
    Room* roomOf(Client& c);
    bool takeToken(Client& c, std::uint32_t nowMs);
    void refuse(Client& c, const std::string& why, std::uint32_t nowMs);
    // Drops and logs a message as refuse does, without a strike: for what a sound client sends
    // too, such as a stream that overtook its view's creation on a lossy link.
    void drop(Client& c, const std::string& why);
    void fatal(Client& c, const std::string& why);

    void handleStream(Client& c, std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
    void handleClock(Client& c, std::span<const std::uint8_t> bytes, std::uint32_t nowMs);
    void handleMessage(Client& c, const net::Message& m, std::uint32_t nowMs);
    void hello(Client& c, const net::Message& m, std::uint32_t nowMs);
    void joinLobby(Client& c);
    void createRoom(Client& c, const net::Message& m, std::uint32_t nowMs);
    void joinRoom(Client& c, const net::Message& m, std::uint32_t nowMs);
    void enter(Client& c, Room& room);
    void leaveRoom(Client& c, bool tellLeaver);
    void setPlayerProps(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    void setRoomProps(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    void setRoomFlags(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    void call(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    void create(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    void loadLevel(Client& c, Room& room, const net::Message& m, std::uint32_t nowMs);
    // Applies a property change within the limits; false (nothing changed) when refused.
    bool applyChange(Client& c, net::Properties& target, const net::Message& m, net::Message& accepted,
                     std::uint32_t nowMs);

    void send(ClientId to, const net::Message& m);
    void sendRoom(const Room& room, const net::Message& m, int exceptActor = 0);
    void tellLobby(const Room& room, bool removed);
    net::Message listEntry(const Room& room, bool removed) const;

    net::Limits limits_;
    Log& log_;
    std::unique_ptr<Lobby> lobby_;
    std::map<ClientId, Client> clients_;
    std::vector<Outgoing> outbox_;
    std::vector<ClientId> disconnects_;
    CoreStats stats_;
};

}  // namespace tarmac::server
