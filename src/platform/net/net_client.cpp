/*
 * Runs one client connection to the room server over ENet and keeps a local copy of the room: its
 * players, properties, views and flags. Requests change the state or local data and queue a
 * message; the server's answers come in through poll(), where onMessage() and onStream() update
 * the shared Impl and append to its event list. That list is handed to the caller at the end of
 * each poll(), together with events that other calls added in between. Within a poll(), timed
 * sends go first, then arrivals, then the numbering and countdown rules, so those rules judge the
 * newest data. connect() has to come before anything can be sent, and room operations wait until
 * the server's Joined message has been handled.
 */
#include "platform/net/net_client.hpp"

#include <algorithm>
#include <chrono>

#include <enet/enet.h>

#include "platform/net/clock_sync.hpp"
#include "platform/net/protocol.hpp"
#include "platform/net/server_address.hpp"

namespace tarmac::net {

namespace {

// What the server gives a player's network-created views (the server's rule, server/room.hpp).
constexpr std::uint32_t kViewsPerActor = 100000;
// The first five clock requests go out 50 ms apart, so that samples gather quickly after the
// welcome; from the fifth on the gap is 2 s.
constexpr int kFirstClockSamples = 5;
constexpr double kFirstClockIntervalMs = 50;
constexpr double kClockIntervalMs = 2000;

Message kindMessage(Kind kind) { return Message{{field::kind, static_cast<int>(kind)}}; }

// A missing key or a value of the wrong JSON type gives the fallback instead of throwing, so
// handlers can read fields without checking each one first.
template <class T>
T read(const Message& m, const char* key, T fallback) {
    const auto at = m.find(key);
    if (at == m.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return at->is_boolean() ? at->template get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return at->is_string() ? at->template get<std::string>() : fallback;
    } else {
        return at->is_number() ? at->template get<T>() : fallback;
    }
}

Properties readProperties(const Message& m, const char* key) {
    Properties out;
    const auto at = m.find(key);
    if (at != m.end()) fromMessage(*at, out);
    return out;
}

// Merges a change into a property set: an empty value removes its key, and keys not named stay as
// they are. For example {a:1, b:2} changed by {b:empty, c:3} becomes {a:1, c:3}. Applying the same
// change twice gives the same result, which matters because a client's own changes are applied
// locally and may come back from the server.
void applyChange(Properties& target, const Properties& change) {
    for (const auto& [key, value] : change) {
        if (value.empty()) target.erase(key);
        else target[key] = value;
    }
}

// Anything but an array of three elements reads as the zero vector.
Vec3 readVec3(const Message& m, const char* key) {
    const auto at = m.find(key);
    if (at == m.end() || !at->is_array() || at->size() != 3) return Vec3(0);
    return {(*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>()};
}

Quat readQuat(const Message& m, const char* key) {
    const auto at = m.find(key);
    if (at == m.end() || !at->is_array() || at->size() != 4) return Quat(1, 0, 0, 0);
    // The wire order is x, y, z, w, as instantiate() writes it, while the Quat constructor takes w
    // first; hence index 3 leads. A missing or misshapen array gives the identity rotation above.
    return Quat((*at)[3].get<float>(), (*at)[0].get<float>(), (*at)[1].get<float>(), (*at)[2].get<float>());
}

// Queues a packet on the peer; one the peer refuses (it is no longer connected) is freed here,
// since ENet then leaves it to the caller.
void sendPacket(ENetPeer* peer, std::uint8_t channel, const std::uint8_t* data, std::size_t size, std::uint32_t flags) {
    ENetPacket* packet = enet_packet_create(data, size, flags);
    if (packet && enet_peer_send(peer, channel, packet) < 0 && packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace

const char* stateName(ConnectionState state) {
    switch (state) {
    case ConnectionState::Disconnected: return "Disconnected";
    case ConnectionState::Connecting: return "Connecting";
    case ConnectionState::Connected: return "Connected";
    case ConnectionState::JoiningLobby: return "JoiningLobby";
    case ConnectionState::InLobby: return "InLobby";
    case ConnectionState::JoiningRoom: return "JoiningRoom";
    case ConnectionState::InRoom: return "InRoom";
    case ConnectionState::LeavingRoom: return "LeavingRoom";
    case ConnectionState::Disconnecting: return "Disconnecting";
    }
    return "Disconnected";
}

// All state of the client, used from the game thread by poll() and the public methods. Times in it
// are milliseconds since the object was built, unless a name or use says server time.
struct NetClient::Impl {
    using Clock = std::chrono::steady_clock;
    // Fixed for the object's lifetime and not reset by connect(), so nowMs() never goes backwards
    // across reconnections.
    Clock::time_point started = Clock::now();

    ClientSettings settings;
    std::string nickname;
    ConnectionState state = ConnectionState::Disconnected;
    // Owns the ENet socket and, through it, the peer below; resetting it ends both.
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> host{nullptr, &enet_host_destroy};
    ENetPeer* peer = nullptr;
    // Present only when the settings ask for faults; it then stands between the ENet host and the
    // server and has to be pumped by poll().
    std::unique_ptr<FaultLink> link;
    // The server's reason from a Refused message, kept until the disconnect that follows so that
    // it can be reported there.
    std::string refusal;
    std::vector<NetEvent> events;

    // Kept apart from the state, because the state moves on to JoiningRoom while the lobby
    // membership still holds; a failed join uses it to find the way back.
    bool inLobby = false;
    std::string room;
    int maxPlayers = 0;
    bool open = true;
    bool visible = true;
    // Ascending by actor number; PlayerEntered searches it on that assumption.
    std::vector<Player> players;
    int localActor = 0;
    int master = 0;
    Properties roomProperties;
    std::map<std::uint32_t, NetView> views;
    // Counts up for each view instantiated in this room. Level loads leave it alone, so ids are
    // not reused within a room.
    std::uint32_t nextView = 1;
    std::map<std::uint32_t, std::function<void(StreamWriter&)>> writers;
    bool syncScene = false;

    int sendRate = 12;
    int serializationRate = 12;
    double nextSendMs = 0;
    double nextSerializeMs = 0;
    // Encoded stream packets waiting for the next send tick. Serializing and sending have separate
    // rates, so several ticks' worth can gather here.
    std::vector<Bytes> pendingStreams;
    // Reused for every view and cleared before each write, which saves building a new writer each
    // time.
    StreamWriter writer;

    ClockSync clock;
    int clockRequests = 0;
    double nextClockMs = 0;

    double countdownSeconds = 5;
    // The start time whose expiry has already been reported. Comparing against it makes the
    // countdown fire once for each distinct start time.
    std::optional<double> countdownFiredFor;

    double nowMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); }
    double serverMs() const { return clock.serverMs(nowMs()); }

    // The pointer goes into the players vector, so it is good only until that vector next changes.
    Player* player(int actor) {
        for (Player& p : players)
            if (p.actor == actor) return &p;
        return nullptr;
    }

    void send(const Message& m) {
        // Until Welcome arrives the state is Connecting and messages are dropped here without
        // notice. The Hello therefore bypasses this method.
        if (!peer || state == ConnectionState::Connecting) return;
        const Bytes bytes = encode(m);
        sendPacket(peer, kReliableChannel, bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    }

    // Forgets everything tied to one room. Pending streams go too, or data from the old room would
    // be sent after joining the next. The capacity and the open and visible flags keep their last
    // values until onJoined() overwrites them.
    void clearRoom() {
        room.clear();
        players.clear();
        localActor = master = 0;
        roomProperties.clear();
        views.clear();
        writers.clear();
        pendingStreams.clear();
        countdownFiredFor.reset();
    }

    // The peer lives inside the host, so its pointer is cleared along with it, and the link goes
    // last because the host's traffic passes through it.
    void closeHost() {
        host.reset();
        peer = nullptr;
        link.reset();
    }

    // The single path for a connection that ends during poll(): it closes, forgets the room and
    // lobby, and reports the reason. Since it destroys the host, the caller's service loop has to
    // check the host again.
    void lost(const std::string& reason) {
        closeHost();
        clearRoom();
        inLobby = false;
        state = ConnectionState::Disconnected;
        events.push_back(event::Disconnected{reason});
    }

    void onMessage(const Message& m);
    void onJoined(const Message& m);
    void onStream(std::span<const std::uint8_t> bytes);
    void tick();
    void runUtilities();
};

void NetClient::Impl::onMessage(const Message& m) {
    switch (kindOf(m)) {
    case Kind::Welcome:
        // Sets the clock from the server's time in the message, before any sample exists; tick()
        // sends no clock requests while the state is Connecting.
        clock.provisional(read<double>(m, field::time, 0), nowMs());
        state = ConnectionState::Connected;
        events.push_back(event::ConnectedToServer{});
        break;
    // Only remembers the reason. The state changes when ENet reports the disconnect, where this
    // text takes precedence over the general ones.
    case Kind::Refused: refusal = read<std::string>(m, field::why, "refused by the server"); break;
    case Kind::JoinedLobby:
        inLobby = true;
        // Other states, such as JoiningRoom, are left alone so that a late lobby answer does not
        // undo a newer request.
        if (state == ConnectionState::JoiningLobby || state == ConnectionState::Connected) state = ConnectionState::InLobby;
        events.push_back(event::JoinedLobby{});
        break;
    case Kind::LeftLobby:
        inLobby = false;
        if (state == ConnectionState::InLobby) state = ConnectionState::Connected;
        events.push_back(event::LeftLobby{});
        break;
    case Kind::RoomList: {
        // The list is passed on as an event and not stored; the removed flag lets the receiver
        // drop a room from a list of its own.
        event::RoomListUpdate update;
        const auto list = m.find(field::list);
        if (list != m.end() && list->is_array())
            for (const Message& r : *list)
                update.rooms.push_back({read<std::string>(r, field::room, ""), read<int>(r, field::count, 0),
                                        read<int>(r, field::capacity, 0), read<bool>(r, field::open, true),
                                        read<bool>(r, field::visible, true), read<bool>(r, field::removed, false)});
        events.push_back(std::move(update));
        break;
    }
    case Kind::JoinFailed:
        // The request had already moved the state to JoiningRoom, so the lobby flag decides where
        // to return.
        state = inLobby ? ConnectionState::InLobby : ConnectionState::Connected;
        if (read<bool>(m, field::creation, false)) events.push_back(event::CreateRoomFailed{read<std::string>(m, field::why, "")});
        else events.push_back(event::JoinRoomFailed{read<std::string>(m, field::why, "")});
        break;
    case Kind::Joined: onJoined(m); break;
    case Kind::Left:
        clearRoom();
        // Joining cleared the lobby flag, so this gives Connected unless a JoinedLobby has come in
        // since.
        state = inLobby ? ConnectionState::InLobby : ConnectionState::Connected;
        events.push_back(event::LeftRoom{});
        break;
    case Kind::PlayerEntered: {
        Player p{read<int>(m, field::actor, 0), read<std::string>(m, field::nickname, ""), readProperties(m, field::properties), false};
        // Finds the first actor number not below the new one, which keeps the list sorted: actor 2
        // entering a room of 1, 3 and 4 goes between 1 and 3.
        const auto at = std::lower_bound(players.begin(), players.end(), p.actor,
                                         [](const Player& a, int actor) { return a.actor < actor; });
        players.insert(at, p);
        events.push_back(event::PlayerEntered{p.actor});
        break;
    }
    case Kind::PlayerLeft: {
        const int actor = read<int>(m, field::actor, 0);
        const Player* p = player(actor);
        // The name is copied before the erase below, because p points into the vector being
        // changed. An unknown actor gives an empty name, and the event is still sent.
        const std::string name = p ? p->nickname : "";
        std::erase_if(players, [&](const Player& q) { return q.actor == actor; });
        // The departed player's views are removed first, so their ViewDestroyed events precede
        // PlayerLeft. Erasing returns the next iterator, so the loop advances itself only when it
        // keeps an entry.
        for (auto it = views.begin(); it != views.end();) {
            if (it->second.owner == actor) {
                events.push_back(event::ViewDestroyed{it->first});
                it = views.erase(it);
            } else {
                ++it;
            }
        }
        events.push_back(event::PlayerLeft{actor, name});
        break;
    }
    case Kind::MasterSwitched:
        // From here on isMasterClient() and the ownership of scene views follow the new master.
        master = read<int>(m, field::actor, 0);
        events.push_back(event::MasterSwitched{master});
        break;
    case Kind::PlayerProps: {
        const int actor = read<int>(m, field::actor, 0);
        Properties change = readProperties(m, field::properties);
        // The change is applied before it is moved into the event. For this client's own changes
        // it repeats what setPlayerProperties() already did, which is harmless.
        if (Player* p = player(actor)) applyChange(p->properties, change);
        events.push_back(event::PlayerPropertiesChanged{actor, std::move(change)});
        break;
    }
    case Kind::RoomProps: {
        Properties change = readProperties(m, field::properties);
        applyChange(roomProperties, change);
        events.push_back(event::RoomPropertiesChanged{std::move(change)});
        break;
    }
    case Kind::RoomFlags:
        // A flag missing from the message keeps its current value, since a request may carry only
        // one of the two.
        open = read<bool>(m, field::open, open);
        visible = read<bool>(m, field::visible, visible);
        events.push_back(event::RoomFlagsChanged{open, visible});
        break;
    case Kind::Call: {
        event::Call call{read<std::uint32_t>(m, field::view, 0), read<std::string>(m, field::name, ""),
                         read<int>(m, field::sender, 0), {}};
        const auto args = m.find(field::arguments);
        if (args != m.end()) fromMessage(*args, call.arguments);
        events.push_back(std::move(call));
        break;
    }
    case Kind::Created: {
        NetView v{read<std::uint32_t>(m, field::view, 0), read<int>(m, field::sender, 0),
                  read<std::string>(m, field::templateName, ""), readVec3(m, field::position),
                  readQuat(m, field::rotation), false};
        views[v.id] = v;
        events.push_back(event::ViewCreated{v});
        break;
    }
    case Kind::LoadLevel:
        // A new level ends the views of the previous one, on every client and on the server.
        views.clear();
        writers.clear();
        // The views are gone whether or not scenes are synchronised; only the request to load the
        // level depends on that setting.
        if (syncScene) events.push_back(event::LevelLoad{read<std::string>(m, field::level, "")});
        break;
    default: break;
    }
}

// Rebuilds the local room from the server's snapshot. The events come in a fixed order:
// JoinedRoom, then one ViewCreated for each existing view, then the level if one is loaded and
// scenes are synchronised. A receiver can thus set up the room before its objects arrive.
void NetClient::Impl::onJoined(const Message& m) {
    clearRoom();
    room = read<std::string>(m, field::room, "");
    localActor = read<int>(m, field::actor, 0);
    master = read<int>(m, field::master, 0);
    open = read<bool>(m, field::open, true);
    visible = read<bool>(m, field::visible, true);
    maxPlayers = read<int>(m, field::capacity, 0);
    roomProperties = readProperties(m, field::roomProperties);
    nextView = 1;
    const auto list = m.find(field::players);
    if (list != m.end() && list->is_array())
        for (const Message& p : *list) {
            const int actor = read<int>(p, field::actor, 0);
            // Players are kept in the order the server lists them, so that list has to be
            // ascending by actor number for the sorted insert in PlayerEntered to work.
            players.push_back({actor, read<std::string>(p, field::nickname, ""), readProperties(p, field::properties),
                               actor == localActor});
        }
    state = ConnectionState::InRoom;
    inLobby = false;
    events.push_back(event::JoinedRoom{});
    const auto existing = m.find(field::views);
    if (existing != m.end() && existing->is_array())
        for (const Message& v : *existing) {
            NetView view{read<std::uint32_t>(v, field::view, 0), read<int>(v, field::sender, 0),
                         read<std::string>(v, field::templateName, ""), readVec3(v, field::position),
                         readQuat(v, field::rotation), false};
            views[view.id] = view;
            events.push_back(event::ViewCreated{view});
        }
    const std::string level = read<std::string>(m, field::level, "");
    if (syncScene && !level.empty()) events.push_back(event::LevelLoad{level});
}

void NetClient::Impl::onStream(std::span<const std::uint8_t> bytes) {
    const std::optional<StreamPacket> packet = decodeStream(bytes);
    // Streams travel on a channel of their own and can arrive after the room was left or before
    // Joined; with no room name set they are dropped.
    if (!packet || room.empty()) return;
    const auto at = views.find(packet->view);
    // A view missing from the map is credited to the master, as scene views have no entry there.
    const int owner = at != views.end() ? at->second.owner : master;
    // The event gets its own copy of the payload, because poll() destroys the packet right after
    // this returns. The send time is converted from milliseconds to seconds, the unit of time().
    events.push_back(event::StreamReceived{packet->view, owner, packet->sentMs / 1000.0,
                                           std::vector<std::uint8_t>(packet->payload.begin(), packet->payload.end())});
}

// Sends what has come due, each kind on its own timer. Serialization runs before sending, so when
// both are due in one poll() the fresh streams leave at once.
void NetClient::Impl::tick() {
    const double now = nowMs();
    if (state != ConnectionState::Connecting && peer && now >= nextClockMs) {
        const Bytes request = encodeClockRequest(static_cast<std::uint32_t>(now));
        // Sent without the reliable flag: a resent request would arrive late and distort the
        // measurement, and another one follows soon anyway.
        sendPacket(peer, kClockChannel, request.data(), request.size(), 0);
        ++clockRequests;
        nextClockMs = now + (clockRequests < kFirstClockSamples ? kFirstClockIntervalMs : kClockIntervalMs);
    }
    if (state == ConnectionState::InRoom && now >= nextSerializeMs) {
        // Steps from the previous due time to keep an even rate, but never into the past. At 12
        // per second the step is 83.3 ms: due at 1000 and polled at 1010, the next is due at
        // 1083.3; polled at 1500, it is due at 1500, so a stall does not cause a burst of missed
        // ticks.
        nextSerializeMs = std::max(nextSerializeMs + 1000.0 / serializationRate, now);
        const auto sentMs = static_cast<std::uint32_t>(serverMs());
        for (auto& [id, write] : writers) {
            // Skips a writer whose network-created view no longer exists. Ids below 100000 are
            // scene views, which have no map entry, so they are written whenever a writer is set.
            if (!views.count(id) && id >= kViewsPerActor) continue;
            writer.clear();
            // The callback runs while the writers map is being walked, so it must not clear its
            // own view's writer.
            write(writer);
            pendingStreams.push_back(encodeStream(id, sentMs, writer.bytes()));
        }
    }
    if (peer && now >= nextSendMs) {
        nextSendMs = std::max(nextSendMs + 1000.0 / sendRate, now);
        for (const Bytes& b : pendingStreams)
            sendPacket(peer, kStreamChannel, b.data(), b.size(), 0);
        pendingStreams.clear();
    }
}

void NetClient::Impl::runUtilities() {
    if (state != ConnectionState::InRoom) return;
    // Player numbering: keep this player's number unless a player of a smaller actor number
    // holds it; otherwise take the smallest number nobody else holds.
    if (Player* self = player(localActor)) {
        // Checking for the key first keeps operator[] from inserting an empty property. The
        // conditional yields a temporary copy, which the reference keeps alive, so later changes
        // to the properties do not affect it.
        const Value& mine = self->properties.count(kPlayerNumberKey) ? self->properties[kPlayerNumberKey] : Value();
        const int number = mine.asInt(-1);
        // No number reads as -1 and always counts as a clash, so a new player picks one on its
        // first poll() in the room.
        bool clash = number < 0;
        std::vector<int> taken;
        for (const Player& p : players) {
            if (p.actor == localActor) continue;
            const auto at = p.properties.find(kPlayerNumberKey);
            if (at == p.properties.end() || !at->second.is<int>()) continue;
            taken.push_back(*at->second.get<int>());
            // Of two players with the same number only the higher actor yields. If actors 2 and 3
            // both pick 0 at the same moment, actor 2 keeps it and actor 3 moves to 1, so the two
            // do not keep swapping.
            if (*at->second.get<int>() == number && p.actor < localActor) clash = true;
        }
        if (clash) {
            // Takes the lowest gap: with 0 and 2 taken by others, the pick is 1.
            int pick = 0;
            while (std::find(taken.begin(), taken.end(), pick) != taken.end()) ++pick;
            // Applied locally before sending, so the next poll() already sees the number and does
            // not send it again.
            applyChange(self->properties, Properties{{kPlayerNumberKey, Value(pick)}});
            Message out = kindMessage(Kind::SetPlayerProps);
            out[field::actor] = localActor;
            out[field::properties] = toMessage(Properties{{kPlayerNumberKey, Value(pick)}});
            send(out);
        }
    }
    // Countdown.
    const auto start = roomProperties.find(kStartTimeKey);
    if (start != roomProperties.end() && !start->second.empty()) {
        const double at = start->second.asFloat();
        // An empty optional differs from every value, so the first expiry always passes. With a
        // start time of 100 and 5 seconds, the event comes at the first poll() where server time
        // is 105 or more; a new start time arms it again.
        if (countdownFiredFor != at && serverMs() / 1000.0 >= at + countdownSeconds) {
            countdownFiredFor = at;
            events.push_back(event::CountdownExpired{});
        }
    }
}

NetClient::NetClient() : impl_(std::make_unique<Impl>()) { enet_initialize(); }

NetClient::~NetClient() {
    // Tells the server at once, since no later poll() will carry an ordinary disconnect.
    if (impl_->peer) {
        enet_peer_disconnect_now(impl_->peer, 0);
        enet_host_flush(impl_->host.get());
    }
    // The host has to be destroyed before ENet is shut down; left to the Impl's own destructor,
    // that would happen afterwards.
    impl_->closeHost();
    enet_deinitialize();
}

// Only starts the attempt: true means the request is under way, and success shows later as
// ConnectedToServer from poll(). Events of an earlier connection that were not yet polled stay in
// the list. Failures found here are reported through the same list, so the caller reads the reason
// in one place.
bool NetClient::connect(const ClientSettings& settings, const std::string& nickname) {
    Impl& m = *impl_;
    if (m.peer) enet_peer_disconnect_now(m.peer, 0);  // a new connection replaces the old one at once
    m.closeHost();
    m.clearRoom();
    m.inLobby = false;
    m.settings = settings;
    m.nickname = nickname;
    m.refusal.clear();
    std::string error;
    const std::optional<ServerAddress> address = parseServerAddress(settings.serverAddress, &error);
    if (!address) {
        m.events.push_back(event::Disconnected{error});
        return false;
    }
    ENetAddress target{};
    if (enet_address_set_host(&target, address->host.c_str()) < 0) {
        m.events.push_back(event::Disconnected{"unknown host " + address->host});
        return false;
    }
    target.port = address->port;
    if (settings.faults) {
        char host[64];
        // The server's numeric address has to be read before target is redirected below: the link
        // gets the real server, and ENet gets the link's local port.
        enet_address_get_host_ip(&target, host, sizeof host);
        m.link = std::make_unique<FaultLink>(0, host, address->port, *settings.faults);
        enet_address_set_host(&target, "127.0.0.1");
        target.port = m.link->port();
    }
    // No address is given because this host accepts no connections; it has room for one peer, and
    // the zeros leave bandwidth unlimited.
    m.host.reset(enet_host_create(nullptr, 1, kChannelCount, 0, 0));
    if (!m.host) {
        m.link.reset();
        m.events.push_back(event::Disconnected{"no UDP socket for the client"});
        return false;
    }
    m.peer = enet_host_connect(m.host.get(), &target, kChannelCount, kProtocolVersion);
    // A server that never answers is given up at the timeout; once it has, lossy links are borne.
    enet_peer_timeout(m.peer, 0, settings.timeoutMs, settings.timeoutMs);
    m.state = ConnectionState::Connecting;
    // A new connection may reach a server with a different clock, so old samples are discarded and
    // the quick first requests start over.
    m.clock = ClockSync{};
    m.clockRequests = 0;
    m.nextClockMs = 0;
    return true;
}

// Asks for an orderly end. On an established connection the room data stays until ENet confirms or
// times out in a later poll(), which then reports Disconnected; polling therefore has to continue
// after this call.
void NetClient::disconnect() {
    Impl& m = *impl_;
    if (!m.peer) return;
    if (m.state == ConnectionState::Disconnecting) return;
    enet_peer_disconnect(m.peer, 0);
    m.state = ConnectionState::Disconnecting;
}

std::vector<NetEvent> NetClient::poll() {
    Impl& m = *impl_;
    // Without a connection only the event list is returned, which is how failures from connect()
    // or createRoom() still reach the caller.
    if (m.host) {
        if (m.link) m.link->pump();
        m.tick();
        ENetEvent e;
        // A zero timeout means the call never waits for traffic. The host is tested each time
        // round because a disconnect handled in the loop destroys it.
        while (m.host && enet_host_service(m.host.get(), &e, 0) > 0) {
            switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Replaces the strict limits used while connecting: ENet now gives up once the
                // resend limit is reached after timeoutMs, or at the upper limit regardless.
                // Taking the larger value keeps the upper limit from falling below the lower one.
                enet_peer_timeout(m.peer, kResendLimit, m.settings.timeoutMs, std::max(m.settings.timeoutMs, kGiveUpMs));
                Message hello = kindMessage(Kind::Hello);
                hello[field::nickname] = m.nickname;
                hello[field::version] = m.settings.appVersion;
                const Bytes bytes = encode(hello);
                // Sent directly because the state is still Connecting, in which send() drops
                // messages; it becomes Connected only when Welcome answers this.
                sendPacket(m.peer, kReliableChannel, bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
                m.nextClockMs = 0;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const std::span<const std::uint8_t> bytes(e.packet->data, e.packet->dataLength);
                if (e.channelID == kReliableChannel) {
                    if (const std::optional<Message> message = decode(bytes)) m.onMessage(*message);
                } else if (e.channelID == kStreamChannel) {
                    m.onStream(bytes);
                } else if (const std::optional<ClockSample> sample = decodeClockReply(bytes)) {
                    // The request carried the low 32 bits of the client's milliseconds.
                    const double now = m.nowMs();
                    // Adds 2^32 as often as fits without passing the present time. A reply
                    // carrying 54 at a local time of 4294967400 is taken as sent at 4294967350,
                    // which gives a 50 ms round trip.
                    double sent = sample->clientMs;
                    while (sent + 4294967296.0 <= now) sent += 4294967296.0;
                    m.clock.sample(sent, sample->serverMs, now);
                }
                enet_packet_destroy(e.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                // A refusal by the server explains more than the state does, so it wins; otherwise
                // the state at the time tells a requested end from a failed attempt and a lost
                // link.
                std::string reason = m.refusal;
                if (reason.empty())
                    reason = m.state == ConnectionState::Disconnecting ? "disconnected"
                             : m.state == ConnectionState::Connecting ? "the server did not answer"
                                                                      : "the connection to the server was lost";
                m.peer = nullptr;
                m.lost(reason);
                break;
            }
            default: break;
            }
        }
        if (m.host) {
            // Runs after the arrivals so that numbering sees the latest players, and before the
            // flush so that its message leaves in this same poll().
            m.runUtilities();
            enet_host_flush(m.host.get());
            if (m.link) m.link->pump();
        }
    }
    std::vector<NetEvent> out;
    // Swapping leaves the stored list empty, so each event is delivered once.
    out.swap(m.events);
    return out;
}

ConnectionState NetClient::state() const { return impl_->state; }
const std::string& NetClient::nickname() const { return impl_->nickname; }

void NetClient::joinLobby() {
    if (impl_->state != ConnectionState::Connected) return;
    impl_->state = ConnectionState::JoiningLobby;
    impl_->send(kindMessage(Kind::JoinLobby));
}

void NetClient::leaveLobby() {
    // The state is left alone until LeftLobby arrives.
    if (impl_->inLobby) impl_->send(kindMessage(Kind::LeaveLobby));
}

bool NetClient::inLobby() const { return impl_->inLobby; }

void NetClient::createRoom(const std::string& name, const RoomOptions& options) {
    Impl& m = *impl_;
    if (m.state != ConnectionState::Connected && m.state != ConnectionState::InLobby) {
        // A call in the wrong state fails with the same event as a refusal by the server, so
        // callers need one handler. The net:: prefix is needed because the member stateName()
        // hides the free function.
        m.events.push_back(event::CreateRoomFailed{std::string("not possible while ") + net::stateName(m.state)});
        return;
    }
    Message out = kindMessage(Kind::CreateRoom);
    out[field::room] = name;
    out[field::maxPlayers] = options.maxPlayers;
    out[field::open] = options.open;
    out[field::visible] = options.visible;
    // Set before the answer arrives, so a second create or join in the meantime fails locally.
    m.state = ConnectionState::JoiningRoom;
    m.send(out);
}

void NetClient::joinRoom(const std::string& name) {
    Impl& m = *impl_;
    if (m.state != ConnectionState::Connected && m.state != ConnectionState::InLobby) {
        m.events.push_back(event::JoinRoomFailed{std::string("not possible while ") + net::stateName(m.state)});
        return;
    }
    Message out = kindMessage(Kind::JoinRoom);
    out[field::room] = name;
    m.state = ConnectionState::JoiningRoom;
    m.send(out);
}

void NetClient::leaveRoom() {
    if (impl_->state != ConnectionState::InRoom) return;
    // inRoom() turns false at once, which stops calls and property changes, while the room's data
    // stays readable until Left arrives.
    impl_->state = ConnectionState::LeavingRoom;
    impl_->send(kindMessage(Kind::LeaveRoom));
}

bool NetClient::inRoom() const { return impl_->state == ConnectionState::InRoom; }
const std::string& NetClient::roomName() const { return impl_->room; }
int NetClient::roomMaxPlayers() const { return impl_->maxPlayers; }
bool NetClient::roomOpen() const { return impl_->open; }
bool NetClient::roomVisible() const { return impl_->visible; }

bool NetClient::setRoomOpen(bool open) {
    if (!isMasterClient()) return false;
    Message out = kindMessage(Kind::SetRoomFlags);
    out[field::open] = open;
    // Only the flag being changed is sent, and the local copy waits for the server's RoomFlags
    // message, so roomOpen() still gives the old value right after this call.
    impl_->send(out);
    return true;
}

bool NetClient::setRoomVisible(bool visible) {
    if (!isMasterClient()) return false;
    Message out = kindMessage(Kind::SetRoomFlags);
    out[field::visible] = visible;
    impl_->send(out);
    return true;
}

const std::vector<Player>& NetClient::players() const { return impl_->players; }
// Null for an unknown actor. The pointer should not be kept across poll() or connect(), which can
// change the list.
const Player* NetClient::player(int actor) const { return impl_->player(actor); }
const Player* NetClient::localPlayer() const { return impl_->player(impl_->localActor); }
int NetClient::localActor() const { return impl_->localActor; }
int NetClient::masterActor() const { return impl_->master; }
// The room check matters: outside a room both numbers are 0 and would compare equal.
bool NetClient::isMasterClient() const { return inRoom() && impl_->master == impl_->localActor; }

bool NetClient::setPlayerProperties(int actor, const Properties& change) {
    Impl& m = *impl_;
    if (!inRoom() || actor != m.localActor) return false;
    // Applied at once, so reads right after this call see the new values without waiting for the
    // server.
    applyChange(m.player(actor)->properties, change);
    Message out = kindMessage(Kind::SetPlayerProps);
    out[field::actor] = actor;
    out[field::properties] = toMessage(change);
    m.send(out);
    return true;
}

bool NetClient::setRoomProperties(const Properties& change) {
    if (!isMasterClient()) return false;
    // As with player properties, the master's own copy changes before the server has answered.
    applyChange(impl_->roomProperties, change);
    Message out = kindMessage(Kind::SetRoomProps);
    out[field::properties] = toMessage(change);
    impl_->send(out);
    return true;
}

const Properties& NetClient::roomProperties() const { return impl_->roomProperties; }

// Nothing is called locally, even for All: this client's own call also comes back from the server
// as an event::Call in poll(). Outside a room the call is dropped.
void NetClient::rpc(std::uint32_t view, const std::string& name, CallTarget target, const Arguments& arguments) {
    if (!inRoom()) return;
    Message out = kindMessage(Kind::Call);
    out[field::view] = view;
    out[field::name] = name;
    out[field::target] = target == CallTarget::All ? static_cast<int>(Target::All) : static_cast<int>(Target::Others);
    out[field::arguments] = toMessage(arguments);
    impl_->send(out);
}

NetView NetClient::instantiate(const std::string& templateName, const Vec3& position, const Quat& rotation) {
    Impl& m = *impl_;
    if (!inRoom()) return {};
    // Each actor has its own block of ids, so clients can create views without asking the server:
    // actor 3's first view is 300001. The counter has to stay below 100000, or ids would run into
    // the next actor's block.
    NetView v{static_cast<std::uint32_t>(m.localActor) * kViewsPerActor + m.nextView++, m.localActor, templateName,
              position, rotation, true};
    // Stored at once and returned, without a ViewCreated event on this client. Outside a room the
    // result is a default NetView and nothing is sent.
    m.views[v.id] = v;
    Message out = kindMessage(Kind::Create);
    out[field::view] = v.id;
    out[field::templateName] = templateName;
    out[field::position] = {position.x, position.y, position.z};
    out[field::rotation] = {rotation.x, rotation.y, rotation.z, rotation.w};
    m.send(out);
    return v;
}

// The map keeps entries in place, so the pointer holds until this view is removed, for instance by
// its owner leaving, a level load or a room change.
const NetView* NetClient::view(std::uint32_t id) const {
    const auto at = impl_->views.find(id);
    return at == impl_->views.end() ? nullptr : &at->second;
}

const std::map<std::uint32_t, NetView>& NetClient::views() const { return impl_->views; }

int NetClient::ownerOf(std::uint32_t id) const {
    if (const NetView* v = view(id)) return v->owner;
    // A low id without an entry is a scene view and belongs to the master: 42 gives the master,
    // while an unknown 300001 gives 0, for nobody.
    return id < kViewsPerActor ? impl_->master : 0;
}

// Replaces any earlier writer for the view. Writers are dropped on a level load and on joining or
// leaving a room, so they have to be set again afterwards. The function must be callable, since
// tick() invokes it without checking.
void NetClient::setViewWriter(std::uint32_t view, std::function<void(StreamWriter&)> writer) {
    impl_->writers[view] = std::move(writer);
}

void NetClient::clearViewWriter(std::uint32_t view) { impl_->writers.erase(view); }

// The clamp keeps the interval between 10 ms and 1 s and rules out a division by zero in tick(). A
// new rate counts from the next due tick.
void NetClient::setSendRate(int perSecond) { impl_->sendRate = std::clamp(perSecond, 1, 100); }
void NetClient::setSerializationRate(int perSecond) { impl_->serializationRate = std::clamp(perSecond, 1, 100); }
int NetClient::sendRate() const { return impl_->sendRate; }
int NetClient::serializationRate() const { return impl_->serializationRate; }

double NetClient::time() const { return impl_->serverMs() / 1000.0; }
bool NetClient::clockSynced() const { return impl_->clock.synced(); }
double NetClient::roundTripMs() const { return impl_->clock.roundTripMs(); }

void NetClient::setAutomaticallySyncScene(bool sync) { impl_->syncScene = sync; }

void NetClient::loadLevel(const std::string& scene) {
    Impl& m = *impl_;
    if (isMasterClient()) {
        Message out = kindMessage(Kind::LoadLevel);
        out[field::level] = scene;
        m.send(out);
        // Mirrors what the LoadLevel message does on the other clients. A client that is not
        // master keeps its views, since the room's level has not changed.
        m.views.clear();
        m.writers.clear();
    }
    // Queued for the caller whatever the synchronisation setting, because this client asked for
    // the level itself.
    m.events.push_back(event::LevelLoad{scene});
}

int NetClient::playerNumber(int actor) const {
    const Player* p = player(actor);
    if (!p) return -1;
    const auto at = p->properties.find(kPlayerNumberKey);
    return at == p->properties.end() ? -1 : at->second.asInt(-1);
}

int NetClient::score(int actor) const {
    const Player* p = player(actor);
    if (!p) return 0;
    const auto at = p->properties.find(kScoreKey);
    return at == p->properties.end() ? 0 : at->second.asInt(0);
}

NetClient::Traffic NetClient::traffic() const {
    // The counters belong to the host, so they start from zero with each connection and read as
    // zero when there is none.
    if (!impl_->host) return {};
    return {impl_->host->totalSentData, impl_->host->totalReceivedData};
}

void NetClient::setScore(int score) { setLocalPlayerProperties({{kScoreKey, score}}); }
// Because the score is applied locally at once, two calls before a poll() add up: 10 plus 5 plus 5
// gives 20. Outside a room nothing is stored.
void NetClient::addScore(int points) { setScore(score(localActor()) + points); }
void NetClient::setCountdownSeconds(double seconds) { impl_->countdownSeconds = seconds; }
double NetClient::countdownSeconds() const { return impl_->countdownSeconds; }

std::optional<double> NetClient::countdownRemaining() const {
    const auto start = impl_->roomProperties.find(kStartTimeKey);
    if (start == impl_->roomProperties.end() || start->second.empty()) return std::nullopt;
    // Held at zero once expired: with a start time of 100 and 5 seconds, time 102 gives 3 and time
    // 110 gives 0, which stays distinct from having no start time.
    return std::max(0.0, start->second.asFloat() + impl_->countdownSeconds - time());
}

}  // namespace tarmac::net
