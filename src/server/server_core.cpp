/*
 * Checks client messages, applies them to the rooms and queues the answers, without touching the
 * network. `receive` is the way in: it spends a token, picks a handler by channel, and
 * `handleMessage` sorts the reliable messages by kind. Handlers append to `outbox_` and
 * `disconnects_`, which the caller sends and then clears. Bad input ends in `drop`, `refuse` or
 * `fatal`, in rising severity. A client's `room` and `actor` mirror the room's own player list, so
 * `enter` and `leaveRoom` must change both sides together.
 */
#include "server/server_core.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace tarmac::server {

using net::Kind;
using net::Message;
namespace field = net::field;

namespace {

// The result points into `m` and must not outlive it.
const Message* member(const Message& m, const char* key) {
    const auto at = m.find(key);
    return at == m.end() ? nullptr : &*at;
}

// A missing key and a value of another type both give nothing, so callers turn both away with one
// test.
std::optional<std::string> text(const Message& m, const char* key) {
    const Message* v = member(m, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// Missing: `fallback`; present but not a bool: nothing.
std::optional<bool> flag(const Message& m, const char* key, bool fallback) {
    const Message* v = member(m, key);
    if (!v) return fallback;
    if (!v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::int64_t> integer(const Message& m, const char* key) {
    const Message* v = member(m, key);
    if (!v || !(v->is_number_integer())) return std::nullopt;
    // An unsigned value above 2^63 - 1 would come out negative in the signed result and could slip
    // past a range check.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > 0x7fffffffffffffffull) return std::nullopt;
    return v->get<std::int64_t>();
}

// Items are written as they pass, so after false `out` may be partly filled; `create` then
// discards its view.
template <std::size_t N>
bool floats(const Message& m, const char* key, std::array<float, N>& out) {
    const Message* v = member(m, key);
    if (!v || !v->is_array() || v->size() != N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const Message& item = (*v)[i];
        if (!item.is_number()) return false;
        const double d = item.get<double>();
        // The bound lies just under the largest float, about 3.4e38, so the cast below cannot give
        // infinity.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

Message kindMessage(Kind kind) { return Message{{field::kind, static_cast<int>(kind)}}; }

// Used in the texts of refusals; a kind not listed, or a number outside the enum, reads as
// "message".
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Hello: return "hello";
    case Kind::JoinLobby: return "join lobby";
    case Kind::LeaveLobby: return "leave lobby";
    case Kind::CreateRoom: return "create room";
    case Kind::JoinRoom: return "join room";
    case Kind::LeaveRoom: return "leave room";
    case Kind::SetPlayerProps: return "player properties";
    case Kind::SetRoomProps: return "room properties";
    case Kind::SetRoomFlags: return "room flags";
    case Kind::Call: return "call";
    case Kind::Create: return "creation";
    case Kind::LoadLevel: return "level load";
    default: return "message";
    }
}

}  // namespace

// Without a lobby passed in, the rooms are kept in this process, at most `limits.maxRooms` of
// them.
ServerCore::ServerCore(net::Limits limits, Log& log, std::unique_ptr<Lobby> lobby)
    : limits_(limits), log_(log), lobby_(lobby ? std::move(lobby) : std::make_unique<LocalLobby>(limits.maxRooms)) {}

ServerCore::Client* ServerCore::client(ClientId id) {
    const auto at = clients_.find(id);
    return at == clients_.end() ? nullptr : &at->second;
}

// The client holds its room's name and not a pointer, so a room that is gone gives nullptr here
// and not a dangling pointer.
Room* ServerCore::roomOf(Client& c) { return c.room.empty() ? nullptr : lobby_->find(c.room); }

// Starts the client afresh with a full bucket, so it may send a burst at once. A client of another
// protocol version gets an entry too: it is marked as kicked, its messages are ignored, and the
// entry goes when `disconnected` is called.
bool ServerCore::connect(ClientId id, std::uint32_t version, std::uint32_t nowMs) {
    Client& c = clients_[id];
    c = Client{};
    c.id = id;
    c.tokens = limits_.messageBurst;
    c.tokensAt = c.strikesAt = nowMs;
    if (version != net::kProtocolVersion) {
        fatal(c, fmt::format("protocol version {} is not served: this server speaks version {}, update the game", version,
                             net::kProtocolVersion));
        return false;
    }
    return true;
}

void ServerCore::disconnected(ClientId id, const std::string& reason) {
    Client* c = client(id);
    if (!c) return;
    // Must come before the erase, as it reads the room and actor from the client's entry. The
    // leaver is not told, since its connection is already gone.
    leaveRoom(*c, false);
    log_.info(fmt::format("client {}{} disconnected ({})", id, c->nickname.empty() ? "" : " '" + c->nickname + "'",
                          reason));
    clients_.erase(id);
}

// A token bucket: tokens flow in at `messagesPerSecond` up to `messageBurst`, and a message costs
// one. At 20 a second, a client with 0.4 tokens that sends 50 ms later has 0.4 + 0.05 * 20 = 1.4,
// passes and keeps 0.4. When it does not pass, it still keeps the fraction gained.
bool ServerCore::takeToken(Client& c, std::uint32_t nowMs) {
    // Subtracting in 32 bits stays right when the clock wraps: 5 - 4294967290 gives 11 ms.
    const double seconds = static_cast<std::uint32_t>(nowMs - c.tokensAt) / 1000.0;
    c.tokensAt = nowMs;
    c.tokens = std::min<double>(limits_.messageBurst, c.tokens + seconds * limits_.messagesPerSecond);
    if (c.tokens < 1) return false;
    c.tokens -= 1;
    return true;
}

// The mildest answer: the message is counted and logged, but earns no strike.
void ServerCore::drop(Client& c, const std::string& why) {
    ++stats_.dropped;
    if (c.kicked) return;
    log_.warning(fmt::format("dropped from client {}{}: {}", c.id, c.actor ? fmt::format(" (actor {})", c.actor) : "", why));
}

// Drops the message and adds a strike. Strikes fade by one a second, so scattered mistakes do not
// add up: 5 strikes and a refusal 2 seconds later make 5 - 2 + 1 = 4. Only refusals less than a
// second apart push the count beyond one.
void ServerCore::refuse(Client& c, const std::string& why, std::uint32_t nowMs) {
    drop(c, why);
    if (c.kicked) return;
    const double seconds = static_cast<std::uint32_t>(nowMs - c.strikesAt) / 1000.0;
    c.strikesAt = nowMs;
    c.strikes = std::max(0.0, c.strikes - seconds) + 1;
    if (c.strikes >= limits_.strikesToDisconnect) fatal(c, "too many refused messages");
}

// Ends the connection. `kicked` is set first, so that `receive` ignores whatever still arrives and
// the client is listed for disconnection once. The reason is queued for the client as well. It
// stays in its room until the caller reports the connection closed through `disconnected`, which
// then tells the other players.
void ServerCore::fatal(Client& c, const std::string& why) {
    if (c.kicked) return;
    c.kicked = true;
    log_.warning(fmt::format("disconnecting client {}: {}", c.id, why));
    Message m = kindMessage(Kind::Refused);
    m[field::why] = why;
    send(c.id, m);
    disconnects_.push_back(c.id);
}

void ServerCore::receive(ClientId id, std::uint8_t channel, std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
    Client* c = client(id);
    if (!c || c->kicked) return;
    // Spent before the channel is looked at, so streams and clock requests draw on the same
    // allowance as messages.
    if (!takeToken(*c, nowMs)) return refuse(*c, fmt::format("over {} messages a second", limits_.messagesPerSecond), nowMs);
    switch (channel) {
    case net::kStreamChannel: return handleStream(*c, bytes, nowMs);
    case net::kClockChannel: return handleClock(*c, bytes, nowMs);
    case net::kReliableChannel: break;
    default: return refuse(*c, fmt::format("no channel {}", channel), nowMs);
    }
    // Tested before decoding, so an oversized message costs no parsing.
    if (bytes.size() > limits_.maxMessageBytes)
        return refuse(*c, fmt::format("message of {} bytes, the most is {}", bytes.size(), limits_.maxMessageBytes), nowMs);
    const std::optional<Message> m = net::decode(bytes);
    if (!m) return refuse(*c, "not a message", nowMs);
    handleMessage(*c, *m, nowMs);
}

// Returns the client's own time beside the server's, so the client can tell which request was
// answered and how long the round trip took. Neither a hello nor a room is needed.
void ServerCore::handleClock(Client& c, std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
    const std::optional<std::uint32_t> clientMs = net::decodeClockRequest(bytes);
    if (!clientMs) return refuse(c, "not a clock request", nowMs);
    outbox_.push_back({net::kClockChannel,
                       std::make_shared<const net::Bytes>(net::encodeClockReply({*clientMs, nowMs})), {c.id}});
}

// Passes a state on to the other players of the room, byte for byte as it came, once the sender is
// shown to own the view.
void ServerCore::handleStream(Client& c, std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
    if (bytes.size() > net::kStreamHeaderBytes + limits_.maxStreamBytes)
        return refuse(c, fmt::format("stream of {} bytes, the most is {}", bytes.size(),
                                     net::kStreamHeaderBytes + limits_.maxStreamBytes),
                      nowMs);
    const std::optional<net::StreamPacket> packet = net::decodeStream(bytes);
    if (!packet) return refuse(c, "not a stream message", nowMs);
    Room* room = roomOf(c);
    if (!room) return refuse(c, "stream outside a room", nowMs);
    const RoomView* view = room->view(packet->view);
    // Scene views have no entry in `views`; their ids lie below kViewsPerActor and they belong to
    // whoever is master now. So view 7 is the master's without an entry, while view 100005 has an
    // owner only after actor 1 created it.
    const int owner = view ? view->owner : (packet->view < kViewsPerActor ? room->master : -1);
    // Streams are unreliable and creations reliable: on a lossy link the first states of a new
    // view (or the last of one a level load ended) arrive when the server knows no such view.
    if (owner < 0) return drop(c, fmt::format("stream for view {}, which does not exist", packet->view));
    if (owner != c.actor)
        return refuse(c, fmt::format("stream for view {}, which actor {} owns", packet->view, owner), nowMs);
    // The caller's buffer lasts only for this call, so the bytes are copied, once for all
    // recipients.
    Outgoing out{net::kStreamChannel, std::make_shared<const net::Bytes>(bytes.begin(), bytes.end()), {}};
    for (const RoomPlayer& p : room->players)
        if (p.actor != c.actor) out.to.push_back(p.client);
    // Counts accepted streams, even when nobody else is in the room to get them;
    // Server::Impl::handle watches this number.
    ++stats_.streamsRelayed;
    if (!out.to.empty()) outbox_.push_back(std::move(out));
}

// Sorts a decoded message in two steps: first the kinds that work without a room, then those that
// need one, whose handlers can rely on the `Room&` they get.
void ServerCore::handleMessage(Client& c, const Message& m, std::uint32_t nowMs) {
    const Kind kind = net::kindOf(m);
    // A client need not name itself, but a number it gives must be its own. The handlers fill in
    // `c.actor` themselves and do not read this field.
    if (const Message* sender = member(m, field::sender)) {
        if (!sender->is_number_integer() || sender->get<std::int64_t>() != c.actor)
            return refuse(c, fmt::format("{} that claims to come from actor {}", kindName(kind), sender->dump()), nowMs);
    }
    if (kind == Kind::Hello) return hello(c, m, nowMs);
    if (!c.welcomed) return refuse(c, fmt::format("{} before hello", kindName(kind)), nowMs);
    switch (kind) {
    case Kind::JoinLobby:
        if (!c.room.empty()) return refuse(c, "join lobby from inside a room", nowMs);
        return joinLobby(c);
    case Kind::LeaveLobby:
        // Outside the lobby this is ignored without a strike: entering a room also ends the lobby
        // stay, so the request may merely have crossed with that.
        if (c.inLobby) {
            c.inLobby = false;
            send(c.id, kindMessage(Kind::LeftLobby));
        }
        return;
    case Kind::CreateRoom: return createRoom(c, m, nowMs);
    case Kind::JoinRoom: return joinRoom(c, m, nowMs);
    default: break;
    }
    Room* room = roomOf(c);
    if (!room) return refuse(c, fmt::format("{} outside a room", kindName(kind)), nowMs);
    switch (kind) {
    case Kind::LeaveRoom: return leaveRoom(c, true);
    case Kind::SetPlayerProps: return setPlayerProps(c, *room, m, nowMs);
    case Kind::SetRoomProps: return setRoomProps(c, *room, m, nowMs);
    case Kind::SetRoomFlags: return setRoomFlags(c, *room, m, nowMs);
    case Kind::Call: return call(c, *room, m, nowMs);
    case Kind::Create: return create(c, *room, m, nowMs);
    case Kind::LoadLevel: return loadLevel(c, *room, m, nowMs);
    default: return refuse(c, fmt::format("unknown message kind {}", static_cast<int>(kind)), nowMs);
    }
}

// Accepted once per connection, and needed before any other reliable message. A bad nickname or
// version disconnects at once instead of earning a strike. The reply carries the service clock,
// which gives the client a first reading of it.
void ServerCore::hello(Client& c, const Message& m, std::uint32_t nowMs) {
    if (c.welcomed) return refuse(c, "a second hello", nowMs);
    const std::optional<std::string> nickname = text(m, field::nickname);
    const std::optional<std::string> version = text(m, field::version);
    if (!nickname || !net::printableName(*nickname, limits_.maxNickname))
        return fatal(c, fmt::format("a nickname is 1 to {} printable characters", limits_.maxNickname));
    // Only the length is limited; an empty version passes.
    if (!version || version->size() > limits_.maxName)
        return fatal(c, fmt::format("an application version is at most {} characters", limits_.maxName));
    c.welcomed = true;
    c.nickname = *nickname;
    // Divides the clients into groups: rooms are listed to, and can be joined by, clients with the
    // same application version.
    c.appVersion = *version;
    Message reply = kindMessage(Kind::Welcome);
    reply[field::time] = nowMs;
    send(c.id, reply);
    log_.info(fmt::format("client {} is '{}' (application {})", c.id, c.nickname, c.appVersion));
}

// Sends the whole list once; from then on `tellLobby` sends changes one room at a time, for as
// long as `inLobby` is set.
void ServerCore::joinLobby(Client& c) {
    c.inLobby = true;
    send(c.id, kindMessage(Kind::JoinedLobby));
    Message list = kindMessage(Kind::RoomList);
    list[field::list] = Message::array();
    lobby_->forEach([&](const Room& room) {
        if (room.listed() && room.appVersion == c.appVersion) list[field::list].push_back(listEntry(room, false));
    });
    send(c.id, list);
}

// Malformed requests are refused with a strike, while a well-formed one that cannot be met gets a
// JoinFailed reply and costs nothing.
void ServerCore::createRoom(Client& c, const Message& m, std::uint32_t nowMs) {
    if (!c.room.empty()) return refuse(c, "create room from inside a room", nowMs);
    const std::optional<std::string> name = text(m, field::room);
    const std::optional<std::int64_t> maxPlayers = integer(m, field::maxPlayers);
    const std::optional<bool> open = flag(m, field::open, true);
    const std::optional<bool> visible = flag(m, field::visible, true);
    if (!name || !net::printableName(*name, limits_.maxName)) return refuse(c, "room name missing or not printable", nowMs);
    if (!maxPlayers || *maxPlayers < 1 || *maxPlayers > limits_.maxPlayersPerRoom)
        return refuse(c, fmt::format("a room holds 1 to {} players", limits_.maxPlayersPerRoom), nowMs);
    if (!open || !visible) return refuse(c, "room flags are not true or false", nowMs);
    auto fail = [&](const std::string& why) {
        Message reply = kindMessage(Kind::JoinFailed);
        reply[field::why] = why;
        reply[field::creation] = true;
        send(c.id, reply);
    };
    // Names are unique across application versions, so the name may belong to a room this client
    // is not shown. The test has to precede `add`, which in LocalLobby would replace a room of the
    // same name.
    if (lobby_->find(*name)) return fail(fmt::format("a room named '{}' exists", *name));
    Room room;
    room.name = *name;
    room.appVersion = c.appVersion;
    room.maxPlayers = static_cast<int>(*maxPlayers);
    room.open = *open;
    room.visible = *visible;
    Room* kept = lobby_->add(std::move(room));
    if (!kept) return fail(fmt::format("the server holds its most rooms ({})", limits_.maxRooms));
    log_.info(fmt::format("room '{}' created by client {} (at most {} players)", kept->name, c.id, kept->maxPlayers));
    // The creator enters at once, becoming actor 1 and master, so the new room does not stay
    // empty.
    enter(c, *kept);
}

// Tries to enter a room by name. `visible` is not consulted, so a hidden room can be joined by
// those who know its name; a closed or full one cannot.
void ServerCore::joinRoom(Client& c, const Message& m, std::uint32_t nowMs) {
    if (!c.room.empty()) return refuse(c, "join room from inside a room", nowMs);
    const std::optional<std::string> name = text(m, field::room);
    if (!name || !net::printableName(*name, limits_.maxName)) return refuse(c, "room name missing or not printable", nowMs);
    Room* room = lobby_->find(*name);
    std::string why;
    // A room of another application version is reported as if it did not exist.
    if (!room || room->appVersion != c.appVersion) why = fmt::format("no room named '{}'", *name);
    else if (!room->open) why = fmt::format("room '{}' is closed", *name);
    else if (room->full()) why = fmt::format("room '{}' is full", *name);
    if (!why.empty()) {
        Message reply = kindMessage(Kind::JoinFailed);
        reply[field::why] = why;
        reply[field::creation] = false;
        return send(c.id, reply);
    }
    enter(c, *room);
}

// Puts the client into the room, tells the others, and sends the newcomer the room's state. The
// callers have made sure that the client is in no room and that there is space; neither is tested
// again here.
void ServerCore::enter(Client& c, Room& room) {
    // Leaving the lobby first also keeps the newcomer out of the list update at the end.
    if (c.inLobby) {
        c.inLobby = false;
        send(c.id, kindMessage(Kind::LeftLobby));
    }
    const RoomPlayer& self = room.add(c.id, c.nickname);
    c.room = room.name;
    c.actor = self.actor;
    log_.info(fmt::format("client {} '{}' entered room '{}' as actor {}", c.id, c.nickname, room.name, c.actor));

    // Built for the players already there; the properties are empty because a new player has none
    // yet.
    Message entered = kindMessage(Kind::PlayerEntered);
    entered[field::actor] = self.actor;
    entered[field::nickname] = self.nickname;
    entered[field::properties] = Message::object();
    sendRoom(room, entered, self.actor);

    // A snapshot of the room as it stands. The newcomer is already in `players`, so it finds
    // itself in the list; changes from now on reach it as separate messages.
    Message joined = kindMessage(Kind::Joined);
    joined[field::room] = room.name;
    joined[field::actor] = c.actor;
    joined[field::master] = room.master;
    joined[field::open] = room.open;
    joined[field::visible] = room.visible;
    joined[field::capacity] = room.maxPlayers;
    joined[field::level] = room.level;
    joined[field::roomProperties] = net::toMessage(room.properties);
    Message& players = joined[field::players] = Message::array();
    for (const RoomPlayer& p : room.players)
        players.push_back({{field::actor, p.actor}, {field::nickname, p.nickname}, {field::properties, net::toMessage(p.properties)}});
    Message& views = joined[field::views] = Message::array();
    for (const RoomView& v : room.views)
        views.push_back({{field::view, v.id}, {field::sender, v.owner}, {field::templateName, v.templateName},
                         {field::position, v.position}, {field::rotation, v.rotation}});
    send(c.id, joined);
    tellLobby(room, false);
}

// The one way out of a room, for a leave request and for a lost connection alike. The player's
// views go with it inside `Room::remove`, and the others get no message per view, only PlayerLeft.
void ServerCore::leaveRoom(Client& c, bool tellLeaver) {
    Room* room = roomOf(c);
    if (!room) return;
    // Kept aside because the client's own number is cleared before the others are told.
    const int actor = c.actor;
    const int newMaster = room->remove(actor);
    c.room.clear();
    c.actor = 0;
    if (tellLeaver) send(c.id, kindMessage(Kind::Left));
    log_.info(fmt::format("actor {} left room '{}'", actor, room->name));
    if (room->players.empty()) {
        log_.info(fmt::format("room '{}' removed", room->name));
        // A copy, since `remove` destroys the room and the string inside it. The lobby is told
        // first, while the room can still be read.
        const std::string name = room->name;
        tellLobby(*room, true);
        lobby_->remove(name);
        return;
    }
    Message left = kindMessage(Kind::PlayerLeft);
    left[field::actor] = actor;
    sendRoom(*room, left);
    // Zero means that the master did not change. PlayerLeft goes out before this, so clients hear
    // of the departure before they hear of its successor.
    if (newMaster) {
        log_.info(fmt::format("room '{}': actor {} is master", room->name, newMaster));
        Message switched = kindMessage(Kind::MasterSwitched);
        switched[field::actor] = newMaster;
        sendRoom(*room, switched);
    }
    tellLobby(*room, false);
}

// Applies a change whole or not at all; on false it has already refused the message, and the
// caller just returns. An empty value deletes its key. `accepted` is made from the entire change,
// deletions included, for the caller to pass on.
bool ServerCore::applyChange(Client& c, net::Properties& target, const Message& m, Message& accepted,
                             std::uint32_t nowMs) {
    const Message* change = member(m, field::properties);
    net::Properties parsed;
    if (!change || !net::fromMessage(*change, parsed)) {
        refuse(c, "properties missing or not values", nowMs);
        return false;
    }
    for (const auto& [key, value] : parsed)
        if (!net::printableName(key, limits_.maxName)) {
            refuse(c, "a property name is not 1 to 64 printable characters", nowMs);
            return false;
        }
    // Works on a copy, so a change over the limit leaves `target` as it was. The limit is tested
    // on the result: with room for 3 and a, b, c held, deleting a while adding d passes.
    net::Properties after = target;
    for (const auto& [key, value] : parsed) {
        if (value.empty()) after.erase(key);
        else after[key] = value;
    }
    if (after.size() > limits_.maxProperties) {
        refuse(c, fmt::format("more than {} properties", limits_.maxProperties), nowMs);
        return false;
    }
    target = std::move(after);
    accepted = net::toMessage(parsed);
    return true;
}

void ServerCore::setPlayerProps(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    const std::optional<std::int64_t> actor = integer(m, field::actor);
    // The actor may be left out, which means the sender's own.
    if (actor && *actor != c.actor)
        return refuse(c, fmt::format("properties of actor {}, which only that player may set", *actor), nowMs);
    Message accepted;
    // The pointer is not tested: a client whose room was found is in that room's player list,
    // because `enter` and `leaveRoom` keep the two in step.
    if (!applyChange(c, room.player(c.actor)->properties, m, accepted, nowMs)) return;
    Message out = kindMessage(Kind::PlayerProps);
    out[field::actor] = c.actor;
    out[field::properties] = std::move(accepted);
    out[field::sender] = c.actor;
    // The sender gets this too, so it sees property changes in the same order as everyone else.
    sendRoom(room, out);
}

void ServerCore::setRoomProps(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    // Unlike player properties, these belong to the room as a whole, and just one player may write
    // them.
    if (c.actor != room.master) return refuse(c, "room properties from a client that is not master", nowMs);
    Message accepted;
    if (!applyChange(c, room.properties, m, accepted, nowMs)) return;
    Message out = kindMessage(Kind::RoomProps);
    out[field::properties] = std::move(accepted);
    out[field::sender] = c.actor;
    sendRoom(room, out);
}

void ServerCore::setRoomFlags(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    if (c.actor != room.master) return refuse(c, "room flags from a client that is not master", nowMs);
    // A missing flag keeps its present value, so a message can change one alone: with only open =
    // false, a visible room closes and stays visible.
    const std::optional<bool> open = flag(m, field::open, room.open);
    const std::optional<bool> visible = flag(m, field::visible, room.visible);
    if (!open || !visible) return refuse(c, "room flags are not true or false", nowMs);
    room.open = *open;
    room.visible = *visible;
    log_.info(fmt::format("room '{}' is {} and {}", room.name, room.open ? "open" : "closed",
                          room.visible ? "visible" : "hidden"));
    Message out = kindMessage(Kind::RoomFlags);
    out[field::open] = room.open;
    out[field::visible] = room.visible;
    sendRoom(room, out);
    // The lobby is told even when the room has just closed or become hidden, or its clients would
    // go on showing it.
    tellLobby(room, false);
}

// Passes a call on to the room and keeps nothing, so a player who enters later does not get it.
void ServerCore::call(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    const std::optional<std::int64_t> view = integer(m, field::view);
    const std::optional<std::string> name = text(m, field::name);
    const std::optional<std::int64_t> target = integer(m, field::target);
    const Message* arguments = member(m, field::arguments);
    net::Arguments parsed;
    if (!view || *view < 0 || *view > 0xffffffff) return refuse(c, "call without a view", nowMs);
    if (!name || !net::printableName(*name, limits_.maxName)) return refuse(c, "call without a printable name", nowMs);
    if (!target || (*target != static_cast<int>(net::Target::All) && *target != static_cast<int>(net::Target::Others)))
        return refuse(c, "call to no known target", nowMs);
    // Decoded only to check that they are values; the message forwards them as they came.
    if (arguments && !net::fromMessage(*arguments, parsed)) return refuse(c, "call arguments are not values", nowMs);
    Message out = kindMessage(Kind::Call);
    out[field::view] = *view;
    out[field::name] = *name;
    out[field::arguments] = arguments ? *arguments : Message::array();
    out[field::sender] = c.actor;
    // Actor numbers start at 1, so 0 leaves nobody out and a call to All returns to its sender
    // too.
    sendRoom(room, out, *target == static_cast<int>(net::Target::Others) ? c.actor : 0);
}

// Records a view under an id that the client chose itself, then tells the other players.
void ServerCore::create(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    const std::optional<std::int64_t> id = integer(m, field::view);
    const std::optional<std::string> name = text(m, field::templateName);
    RoomView view;
    if (!id || *id <= 0 || *id > 0xffffffff) return refuse(c, "creation without a view", nowMs);
    view.id = static_cast<std::uint32_t>(*id);
    // Actor 3 may use 300001 to 399999: 300001 / 100000 is 3, while 300000 leaves remainder 0 and
    // is refused. As actors start at 1, a created view cannot land among the scene views.
    if (viewOwnerRange(view.id) != c.actor || view.id % kViewsPerActor == 0)
        return refuse(c, fmt::format("creation of view {}, outside actor {}'s views", view.id, c.actor), nowMs);
    if (room.view(view.id)) return refuse(c, fmt::format("creation of view {}, which exists", view.id), nowMs);
    if (static_cast<int>(room.views.size()) >= limits_.maxViewsPerRoom)
        return refuse(c, fmt::format("more than {} views in the room", limits_.maxViewsPerRoom), nowMs);
    if (!name || !net::printableName(*name, limits_.maxName)) return refuse(c, "creation without a template name", nowMs);
    if (!floats(m, field::position, view.position) || !floats(m, field::rotation, view.rotation))
        return refuse(c, "creation without a position and a rotation", nowMs);
    // The owner decides who may stream the view and whose departure removes it.
    view.owner = c.actor;
    view.templateName = *name;
    // Kept for the snapshot that later players get in `enter`.
    room.views.push_back(view);
    Message out = kindMessage(Kind::Created);
    out[field::view] = view.id;
    out[field::sender] = c.actor;
    out[field::templateName] = view.templateName;
    out[field::position] = view.position;
    out[field::rotation] = view.rotation;
    // The creator is left out, as it already has the view under this id.
    sendRoom(room, out, c.actor);
}

void ServerCore::loadLevel(Client& c, Room& room, const Message& m, std::uint32_t nowMs) {
    if (c.actor != room.master) return refuse(c, "level load from a client that is not master", nowMs);
    const std::optional<std::string> level = text(m, field::level);
    if (!level || !net::printableName(*level, limits_.maxName)) return refuse(c, "level load without a scene name", nowMs);
    // Remembered so that players who enter later learn the level from Joined.
    room.level = *level;
    // The objects of the previous level are gone on every client with it.
    room.views.clear();
    log_.info(fmt::format("room '{}' loads '{}'", room.name, room.level));
    Message out = kindMessage(Kind::LoadLevel);
    out[field::level] = room.level;
    out[field::sender] = c.actor;
    // The master asked for the load and is not told again.
    sendRoom(room, out, c.actor);
}

void ServerCore::send(ClientId to, const Message& m) {
    outbox_.push_back({net::kReliableChannel, std::make_shared<const net::Bytes>(net::encode(m)), {to}});
}

// Encodes once and lets the recipients share the bytes. They are fixed now, from the players
// present, so a player removed before the call gets nothing.
void ServerCore::sendRoom(const Room& room, const Message& m, int exceptActor) {
    Outgoing out{net::kReliableChannel, std::make_shared<const net::Bytes>(net::encode(m)), {}};
    for (const RoomPlayer& p : room.players)
        if (p.actor != exceptActor) out.to.push_back(p.client);
    if (!out.to.empty()) outbox_.push_back(std::move(out));
}

net::Message ServerCore::listEntry(const Room& room, bool removed) const {
    return {{field::room, room.name},
            {field::count, room.players.size()},
            {field::capacity, room.maxPlayers},
            {field::open, room.open},
            {field::visible, room.visible},
            {field::removed, removed}};
}

// Tells the lobby clients of the same application version about one room, as a list with a single
// entry. The entry is sent whether or not the room is listed, because its flags are what lets a
// client take a closed or hidden room off its screen.
void ServerCore::tellLobby(const Room& room, bool removed) {
    Outgoing out{net::kReliableChannel, nullptr, {}};
    for (const auto& [id, c] : clients_)
        if (c.inLobby && c.appVersion == room.appVersion) out.to.push_back(id);
    // Nothing is encoded when no one is watching.
    if (out.to.empty()) return;
    Message list = kindMessage(Kind::RoomList);
    list[field::list] = Message::array({listEntry(room, removed)});
    out.bytes = std::make_shared<const net::Bytes>(net::encode(list));
    outbox_.push_back(std::move(out));
}

}  // namespace tarmac::server
