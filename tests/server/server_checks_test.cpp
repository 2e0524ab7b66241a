// What a client sends that the server refuses: each refusal logged once, nothing changed,
// and the others still served. The core is driven directly, one client of it playing the
// attacker with hand-made messages.
#include <gtest/gtest.h>

#include <map>

#include "platform/net/protocol.hpp"
#include "server/server_core.hpp"

namespace tarmac {
namespace {

using namespace net;
using server::ClientId;

// Runs the server's logic without sockets or threads. A message goes straight into receive(), and
// whatever the core wants to send is sorted into one inbox per client before the call returns. The
// tests can therefore check results at once, with no waiting.
class Core {
public:
    Core() : core(Limits{}, log) {}

    // Members are built in the order they are declared, and the core is constructed with this log,
    // so it has to stand before the core.
    Log log{100000, false};
    server::ServerCore core;
    // Time moves only when a test changes this. Until then all messages fall into the same
    // millisecond, which the flood test relies on.
    std::uint32_t nowMs = 1000;
    std::map<ClientId, std::vector<Message>> inbox;
    std::map<ClientId, std::vector<Bytes>> streams;

    // Hands out what the core has queued. One entry can name several receivers, and each gets its
    // own copy. Messages on the reliable channel are decoded, streams are kept as raw bytes, and
    // other channels are passed over.
    void deliver() {
        for (const server::Outgoing& out : core.outbox())
            for (ClientId to : out.to) {
                // The result of decode() is used without a check, so this expects the core to send
                // only well-formed messages.
                if (out.channel == kReliableChannel) inbox[to].push_back(*decode(*out.bytes));
                else if (out.channel == kStreamChannel) streams[to].push_back(*out.bytes);
            }
        // Without this, the next delivery would hand out the same messages a second time.
        core.clearOutbox();
    }
    void send(ClientId id, const Message& m) { raw(id, encode(m)); }
    // Takes plain bytes and any channel, so that a test can send what encode() would never
    // produce. Delivering right away keeps the inboxes up to date after every call.
    void raw(ClientId id, const Bytes& bytes, std::uint8_t channel = kReliableChannel) {
        core.receive(id, channel, bytes, nowMs);
        deliver();
    }
    void join(ClientId id, const std::string& nickname, bool create) {
        core.connect(id, kProtocolVersion, nowMs);
        // The hello has to come first: before it the server refuses requests such as joining the
        // lobby or a room.
        send(id, {{"k", int(Kind::Hello)}, {"n", nickname}, {"v", "1"}});
        if (create) send(id, {{"k", int(Kind::CreateRoom)}, {"r", "R"}, {"m", 4}});
        else send(id, {{"k", int(Kind::JoinRoom)}, {"r", "R"}});
    }
    // The messages of a kind that reached a client.
    std::vector<Message> got(ClientId id, Kind kind) {
        // Gives copies, so the result stays valid when later sends add to the inbox.
        std::vector<Message> out;
        for (const Message& m : inbox[id])
            if (kindOf(m) == kind) out.push_back(m);
        return out;
    }
    // The core only lists whom it wants gone; the owner of the connections has to cut them and
    // report back through disconnected(). Being on this list therefore does not mean that the room
    // has been told yet.
    bool disconnecting(ClientId id) const {
        return std::find(core.disconnects().begin(), core.disconnects().end(), id) != core.disconnects().end();
    }
};

Message kind(Kind k) { return Message{{"k", static_cast<int>(k)}}; }

// Master 1, player 2, attacker 3, in room "R"; the master owns view 100001.
void fill(Core& c) {
    // The order decides the roles: the creator becomes actor 1 and master, the others become 2 and
    // 3. The room must also exist before anybody can join it.
    c.join(1, "Ann", true);
    c.join(2, "Bob", false);
    c.join(3, "Eve", false);
    Message create = kind(Kind::Create);
    create.update({{"w", 100001}, {"t", "Car_01"}, {"x", {0, 0, 0}}, {"y", {0, 0, 0, 1}}});
    c.send(1, create);
    // Throws away the traffic of the setup, so that whatever is found in an inbox later was caused
    // by the test itself.
    c.inbox.clear();
}

// Client 3 sends one bad message per case into a fresh room. Each case checks the log line, the
// count of drops, the silence towards all three clients, and that an ordinary call still works
// afterwards.
TEST(ServerChecks, EachRefusalIsLoggedAndChangesNothing) {
    struct Case {
        const char* name;
        Message message;
        const char* logged;
    };
    Message claim = kind(Kind::Call);
    // Sent by client 3 but marked as coming from actor 1.
    claim.update({{"w", 1}, {"n", "RPCLoadNewCar"}, {"t", 0}, {"g", {1, 2}}, {"s", 1}});
    Message otherPlayer = kind(Kind::SetPlayerProps);
    otherPlayer.update({{"a", 2}, {"p", {{"IsPlayerReady", true}}}});
    Message roomProps = kind(Kind::SetRoomProps);
    roomProps["p"] = {{"StartTime", 1.5}};
    Message close = kind(Kind::SetRoomFlags);
    close["o"] = false;
    Message load = kind(Kind::LoadLevel);
    load["l"] = "Track_02";
    Message foreignView = kind(Kind::Create);
    // The number lies next to the master's own 100001 and is still free. It is refused because of
    // whose range it is in, not because it is taken.
    foreignView.update({{"w", 100002}, {"t", "Car_01"}, {"x", {0, 0, 0}}, {"y", {0, 0, 0, 1}}});
    Message badNumber = kind(Kind::SetPlayerProps);
    // 1 << 40 is 1099511627776, far above 2147483647, the largest 32-bit int. The message itself
    // is well formed and only the value is too big.
    badNumber["p"] = {{"SelectedCar", 1LL << 40}};
    Message tooMany = kind(Kind::SetPlayerProps);
    // The keys run from k0 to k32, which makes 33, just one more than the limit of 32.
    for (int i = 0; i < 33; ++i) tooMany["p"]["k" + std::to_string(i)] = i;
    Message secondHello = kind(Kind::Hello);
    // Nothing is wrong with the content. It is refused only because the client already said hello
    // during the setup.
    secondHello.update({{"n", "Ann"}, {"v", "1"}});
    Message unknown = kind(static_cast<Kind>(99));
    const Case cases[] = {
        {"a call claiming another actor", claim, "call that claims to come from actor 1"},
        {"a property on another player", otherPlayer, "properties of actor 2, which only that player may set"},
        {"room properties off the master", roomProps, "room properties from a client that is not master"},
        {"closing the room off the master", close, "room flags from a client that is not master"},
        {"a scene load off the master", load, "level load from a client that is not master"},
        {"a view in another actor's range", foreignView, "creation of view 100002, outside actor 3's views"},
        {"a number no int holds", badNumber, "properties missing or not values"},
        {"more properties than allowed", tooMany, "more than 32 properties"},
        {"a second hello", secondHello, "a second hello"},
        {"an unknown kind", unknown, "unknown message kind 99"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Core c;
        fill(c);
        c.send(3, k.message);
        EXPECT_EQ(c.log.count(k.logged), 1u);
        // The count starts from the core's creation, so this also proves that the setup ran
        // without a refusal.
        EXPECT_EQ(c.core.stats().dropped, 1u);
        // The sender is included: a single refusal is logged on the server and not answered.
        for (ClientId id : {1u, 2u, 3u}) EXPECT_TRUE(c.inbox[id].empty()) << "client " << id << " was told";
        EXPECT_FALSE(c.disconnecting(3));
        // The others are still served.
        Message call = kind(Kind::Call);
        call.update({{"w", 1}, {"n", "RPCUpdateSelectedTrack"}, {"t", 1}, {"g", {3}}});
        c.send(1, call);
        ASSERT_EQ(c.got(2, Kind::Call).size(), 1u);
        // The call was sent without an "s", so the server filled in the real sender. That is the
        // same field the first case tried to set for itself.
        EXPECT_EQ(c.got(2, Kind::Call)[0]["s"], 1);
    }
}

// Here the bytes are bad before their meaning matters: not decodable, too long, on the wrong
// channel, or a stream the sender may not send.
TEST(ServerChecks, BrokenAndOversizedBytesAreDropped) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::uint8_t channel;
        std::string logged;
    };
    // The text of 5000 characters alone is above the 4096 bytes allowed. The expected log line
    // takes the exact size from the encoded result, which also counts the other fields.
    Bytes big = encode({{"k", int(Kind::Call)}, {"w", 1}, {"n", "x"}, {"t", 0}, {"g", {std::string(5000, 'a')}}});
    const Case cases[] = {
        {"not MessagePack", {0xc1, 0x00, 0x13}, kReliableChannel, "not a message"},
        {"a map without a kind", encode({{"n", "x"}}), kReliableChannel, "not a message"},
        {"an array", encode(Message::array({1, 2})), kReliableChannel, "not a message"},
        {"oversized", big, kReliableChannel, "message of " + std::to_string(big.size()) + " bytes, the most is 4096"},
        {"a short stream", {1, 2, 3}, kStreamChannel, "not a stream message"},
        {"an oversized stream", Bytes(300, 0), kStreamChannel, "stream of 300 bytes, the most is 264"},
        {"a stream for another's view", encodeStream(100001, 5, Bytes(52, 0)), kStreamChannel,
         "stream for view 100001, which actor 1 owns"},
        {"a stream for no view", encodeStream(300001, 5, Bytes(52, 0)), kStreamChannel,
         "stream for view 300001, which does not exist"},
        {"a clock request of a wrong size", {1, 2}, kClockChannel, "not a clock request"},
        {"a channel that does not exist", {1}, 7, "no channel 7"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Core c;
        fill(c);
        c.raw(3, k.bytes, k.channel);
        EXPECT_EQ(c.log.count(k.logged), 1u);
        EXPECT_TRUE(c.streams[1].empty() && c.streams[2].empty());
        // The owner's stream still goes through.
        c.raw(1, encodeStream(100001, 5, Bytes(52, 7)), kStreamChannel);
        EXPECT_EQ(c.streams[2].size(), 1u);
        EXPECT_EQ(c.streams[3].size(), 1u);
    }
}

TEST(ServerChecks, StreamsAheadOfTheirViewAreDroppedWithoutCuttingTheSenderOff) {
    // On a lossy link a car's states (unreliable) overtake its creation (reliable, resent):
    // however many arrive, the sender stays. Streams for another actor's view still count.
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "another actor's view" : "a view not made yet");
        Core c;
        fill(c);
        // 300001 lies in actor 3's own range but was never created, while 100001 exists and
        // belongs to actor 1. Only the second counts against the sender.
        const std::uint32_t view = foreign ? 100001 : 300001;
        // Twice the number that leads to a disconnect, so the result is clear in both cases and
        // does not hang on the exact count.
        for (int i = 0; i < 2 * Limits{}.strikesToDisconnect; ++i) c.raw(3, encodeStream(view, 5, Bytes(52, 0)), kStreamChannel);
        EXPECT_EQ(c.disconnecting(3), foreign);
        // Dropped in both cases: the milder treatment spares the sender but does not let the
        // stream through.
        EXPECT_TRUE(c.streams[1].empty() && c.streams[2].empty());
    }
}

// Client 3 first uses up its allowance, then collects refusals until it is cut off. The second
// half shows that a client below the rate never gets near this.
TEST(ServerChecks, AFloodIsCutOffAndItsSenderDisconnected) {
    Core c;
    fill(c);
    Message call = kind(Kind::Call);
    call.update({{"w", 1}, {"n", "Spam"}, {"t", 1}});
    // The clock stands still during the loop, so no allowance grows back and only the burst can
    // get through.
    for (int i = 0; i < 1000; ++i) c.send(3, call);
    // The burst (less its hello and join) gets through, the rest is refused until the client
    // is cut off.
    EXPECT_EQ(c.got(2, Kind::Call).size(), static_cast<std::size_t>(Limits{}.messageBurst - 2));
    EXPECT_TRUE(c.disconnecting(3));
    // The log has as many lines as refusals are needed for the cut, although far more messages
    // were sent. After the cut the rest is ignored without a line, so a flood cannot fill the log.
    EXPECT_EQ(c.log.count("over 200 messages a second"), static_cast<std::size_t>(Limits{}.strikesToDisconnect));
    EXPECT_EQ(c.log.count("disconnecting client 3: too many refused messages"), 1u);
    ASSERT_EQ(c.got(3, Kind::Refused).size(), 1u);
    // Its room is told when it is gone; the others go on.
    c.core.disconnected(3, "test");
    c.deliver();
    ASSERT_EQ(c.got(1, Kind::PlayerLeft).size(), 1u);
    Message props = kind(Kind::SetPlayerProps);
    props["p"] = {{"IsPlayerReady", true}};
    // The clock has still not moved, so this also shows that each client has its own allowance and
    // the flood did not use up that of client 2.
    c.send(2, props);
    EXPECT_EQ(c.got(1, Kind::PlayerProps).size(), 1u);

    // A steady client at its rate is never refused.
    Core steady;
    fill(steady);
    // One message every 10 ms for 30 s, half of the 200 a second that are allowed.
    for (int i = 0; i < 3000; ++i) {
        steady.nowMs += 10;  // 100 a second
        steady.send(2, props);
    }
    EXPECT_EQ(steady.core.stats().dropped, 0u);
}

TEST(ServerChecks, HelloNeedsAPrintableNicknameAndTheProtocolVersion) {
    struct Case {
        const char* name;
        Message hello;
        std::uint32_t version;
        bool welcomed;
    };
    // The pair of 24 and 25 characters marks the exact limit. In the last case the hello is fine,
    // and only the version given when connecting is wrong.
    const Case cases[] = {
        {"a fine one", {{"k", 1}, {"n", "Player 1234"}, {"v", "1"}}, kProtocolVersion, true},
        {"24 characters", {{"k", 1}, {"n", std::string(24, 'x')}, {"v", "1"}}, kProtocolVersion, true},
        {"25 characters", {{"k", 1}, {"n", std::string(25, 'x')}, {"v", "1"}}, kProtocolVersion, false},
        {"empty", {{"k", 1}, {"n", ""}, {"v", "1"}}, kProtocolVersion, false},
        {"a control character", {{"k", 1}, {"n", "A\nB"}, {"v", "1"}}, kProtocolVersion, false},
        {"no nickname", {{"k", 1}, {"v", "1"}}, kProtocolVersion, false},
        {"another protocol", {{"k", 1}, {"n", "Ann"}, {"v", "1"}}, kProtocolVersion + 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Core c;
        c.core.connect(9, k.version, c.nowMs);
        // connect() does not go through raw(), so anything it queued, such as a refusal, is
        // delivered here.
        c.deliver();
        c.send(9, k.hello);
        EXPECT_EQ(c.got(9, Kind::Welcome).size(), k.welcomed ? 1u : 0u);
        // A bad hello leads to a disconnect at the first try, unlike the refusals inside a room,
        // which have to add up.
        EXPECT_EQ(c.disconnecting(9), !k.welcomed);
        if (k.version != kProtocolVersion) {
            ASSERT_EQ(c.got(9, Kind::Refused).size(), 1u);
            EXPECT_EQ(c.got(9, Kind::Refused)[0]["w"],
                      "protocol version 2 is not served: this server speaks version 1, update the game");
        }
    }
    // Nothing but a hello before the hello.
    Core c;
    c.core.connect(9, kProtocolVersion, c.nowMs);
    // A well-formed request that would be fine later, so only its place before the hello can be
    // the reason for the refusal.
    c.send(9, kind(Kind::JoinLobby));
    EXPECT_EQ(c.log.count("join lobby before hello"), 1u);
}

TEST(ServerChecks, LimitsOnRoomsAndPlayers) {
    Limits limits;
    limits.maxRooms = 2;
    Log log(1000, false);
    // Core always uses the default limits, so this test builds its own. The outbox is never
    // cleared here and still holds the answers to all three clients when it is read below.
    server::ServerCore core(limits, log);
    std::vector<Message> failed;
    for (ClientId id = 1; id <= 3; ++id) {
        core.connect(id, kProtocolVersion, 0);
        core.receive(id, kReliableChannel, encode({{"k", 1}, {"n", "P"}, {"v", "1"}}), 0);
        // The rooms are called R1, R2 and R3, so a clash of names cannot be the cause. The third
        // is one more than the limit of 2.
        core.receive(id, kReliableChannel, encode({{"k", int(Kind::CreateRoom)}, {"r", "R" + std::to_string(id)}, {"m", 2}}), 0);
    }
    for (const server::Outgoing& out : core.outbox()) {
        const Message m = *decode(*out.bytes);
        if (kindOf(m) == Kind::JoinFailed) failed.push_back(m);
    }
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["w"], "the server holds its most rooms (2)");
    EXPECT_EQ(core.lobby().size(), 2u);
    core.connect(4, kProtocolVersion, 0);
    core.receive(4, kReliableChannel, encode({{"k", 1}, {"n", "P"}, {"v", "1"}}), 0);
    // The server is already full at this point, yet the line in the log is about the size. The
    // number of players is therefore checked before the number of rooms.
    core.receive(4, kReliableChannel, encode({{"k", int(Kind::CreateRoom)}, {"r", "Big"}, {"m", 17}}), 0);
    EXPECT_EQ(log.count("a room holds 1 to 16 players"), 1u);
}

}  // namespace
}  // namespace tarmac
