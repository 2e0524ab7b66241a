// Server and clients over loopback in one process: room life, room lists, the master switch,
// properties, calls, network views and their streams, the shared clock and scene loads.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/net/state_stream.hpp"
#include "server/loopback.hpp"

namespace tarmac {
namespace {

using namespace net;
using test::Loopback;
using test::TestClient;

// The pointer leads into the client's own event list, so use it at once: events that arrive later
// can move the storage. That is why the tests call this again in every condition. Null means no
// update has named the room yet. A removed room still gives an entry, the last one, with its
// removed flag set.
const RoomInfo* listed(const TestClient& c, const std::string& name) {
    // The newest entry for the room in the lobby's updates.
    const RoomInfo* found = nullptr;
    // The scan does not stop at a match. Events stand in order of arrival, so each later match
    // overwrites the earlier one and the last one left is the newest.
    for (const NetEvent& e : c.events)
        if (const auto* u = std::get_if<event::RoomListUpdate>(&e))
            for (const RoomInfo& r : u->rooms)
                if (r.name == name) found = &r;
    // Once an entry exists it stays found for as long as nobody clears the client's events, even
    // after the room is closed, hidden or gone.
    return found;
}

// The watcher never enters the room and knows it only through lobby updates, while the three
// players take it through creation, a change of master and removal. Both views of the room are
// checked side by side.
TEST(RoomService, RoomLifeFromCreationToRemoval) {
    Loopback net;
    TestClient& watcher = net.connect("Watcher");
    watcher.net.joinLobby();
    // Requests are only answered while the loopback runs, so each one is followed by a wait on its
    // effect. ASSERT ends the test if the wait fails, because the steps after it build on that
    // state.
    ASSERT_TRUE(net.until([&] { return watcher.net.inLobby(); }));
    EXPECT_STREQ(watcher.net.stateName(), "InLobby");

    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    TestClient& c = net.connect("Cid");
    ASSERT_TRUE(net.enter(a, "Room 1234", true));
    // From here on the watcher has an entry for the room, which is what lets the later conditions
    // dereference the result of listed() without a null check.
    ASSERT_TRUE(net.until([&] { return listed(watcher, "Room 1234") != nullptr; }));
    ASSERT_TRUE(net.enter(b, "Room 1234", false));
    ASSERT_TRUE(net.enter(c, "Room 1234", false));
    // The player list inside the room and the count shown in the lobby reach different clients, so
    // neither proves that the other has arrived. Both are awaited.
    ASSERT_TRUE(net.until([&] { return a.net.players().size() == 3 && listed(watcher, "Room 1234")->playerCount == 3; }));

    // Actor numbers from 1 in join order, the same list on every client, the first is master.
    for (TestClient* t : {&a, &b, &c}) {
        // This must be an ASSERT, as the lines below index players 0 to 2 directly.
        ASSERT_EQ(t->net.players().size(), 3u);
        EXPECT_EQ(t->net.players()[0].nickname, "Ann");
        EXPECT_EQ(t->net.players()[1].actor, 2);
        EXPECT_EQ(t->net.players()[2].nickname, "Cid");
        EXPECT_EQ(t->net.masterActor(), 1);
        // No size was passed to enter() above, so 4 is what a room gets by default. The next test
        // passes a size of its own.
        EXPECT_EQ(t->net.roomMaxPlayers(), 4);
    }
    EXPECT_EQ(c.net.localActor(), 3);
    EXPECT_TRUE(a.net.isMasterClient());
    EXPECT_FALSE(b.net.isMasterClient());
    // Two, for actors 2 and 3: a client gets no such event for its own entry.
    EXPECT_EQ(a.all<event::PlayerEntered>().size(), 2u);

    // The master leaves: the next player is master, everybody left is told.
    a.net.leaveRoom();
    // The one who leaves gets LeftRoom, while those who stay get MasterSwitched. All three must
    // have heard before the states below are compared.
    ASSERT_TRUE(net.until([&] { return a.got<event::LeftRoom>() && b.got<event::MasterSwitched>() && c.got<event::MasterSwitched>(); }));
    // PlayerLeft was not part of the wait, so this also checks that it comes no later than the
    // master switch. If it were absent, at(0) would throw instead of reading past the end.
    EXPECT_EQ(b.all<event::PlayerLeft>().at(0).nickname, "Ann");
    // Actor 1 is gone, so the next in join order, actor 2, takes over. Numbers are not shifted
    // down to fill the gap.
    EXPECT_EQ(c.all<event::MasterSwitched>().at(0).actor, 2);
    EXPECT_TRUE(b.net.isMasterClient());
    EXPECT_FALSE(a.net.inRoom());
    // Leaving a room leads back to the plain connected state, not into the lobby.
    EXPECT_STREQ(a.net.stateName(), "Connected");

    // Empty, the room is gone: removed from the lobby and from the server.
    b.net.leaveRoom();
    c.net.leaveRoom();
    // The watcher's old entries are still in its events. Removal shows as a newer entry with the
    // flag set, not as a missing one.
    ASSERT_TRUE(net.until([&] { return listed(watcher, "Room 1234")->removed; }));
    EXPECT_EQ(net.server().core().lobby().size(), 0u);
    EXPECT_TRUE(net.log.contains("room 'Room 1234' removed"));

    // A new room of the same name starts from actor 1 again.
    ASSERT_TRUE(net.enter(c, "Room 1234", true));
    // This client was actor 3 in the first room. Getting 1 now shows that the count belongs to the
    // room and not to the client or the name.
    EXPECT_EQ(c.net.localActor(), 1);
}

// One client runs into each refusal in turn. It can do so over a single connection because a
// refused request leaves it connected and free to try again.
TEST(RoomService, JoinAndCreateFailuresSayWhy) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    TestClient& c = net.connect("Cid");
    // With a size of 1 the room is full as soon as its creator is inside, which gives the first
    // case its refusal without further players.
    ASSERT_TRUE(net.enter(a, "Small", true, 1));
    struct Case {
        std::string room;
        bool create;
        std::string why;
    };
    // The first and third case depend on the room made above still being there, so its creator
    // stays in it throughout.
    for (const Case& k : {Case{"Small", false, "room 'Small' is full"}, Case{"Nowhere", false, "no room named 'Nowhere'"},
                          Case{"Small", true, "a room named 'Small' exists"}}) {
        // Without this the wait below would be satisfied at once by the previous case's failure,
        // and at(0) would read the old reason.
        b.events.clear();
        if (k.create) b.net.createRoom(k.room);
        else b.net.joinRoom(k.room);
        // Either kind of failure ends the wait. The next line then reads the kind that fits the
        // request, so an answer of the wrong kind makes at(0) throw instead of passing unnoticed.
        ASSERT_TRUE(net.until([&] { return b.got<event::JoinRoomFailed>() || b.got<event::CreateRoomFailed>(); })) << k.why;
        const std::string why = k.create ? b.all<event::CreateRoomFailed>().at(0).reason : b.all<event::JoinRoomFailed>().at(0).reason;
        EXPECT_EQ(why, k.why);
        EXPECT_STREQ(b.net.stateName(), "Connected");
    }
    (void)c;
}

// Closing and hiding look the same from the lobby and differ only for somebody who joins by name.
// Each case gets a fresh server, since the flag it changes would spoil the other.
TEST(RoomService, ClosedOrHiddenRoomsLeaveTheRoomLists) {
    struct Case {
        const char* name;
        bool close;
    };
    for (const Case k : {Case{"closed", true}, Case{"hidden", false}}) {
        SCOPED_TRACE(k.name);
        Loopback net;
        TestClient& master = net.connect("Ann");
        TestClient& other = net.connect("Bob");
        TestClient& watcher = net.connect("Cid");
        ASSERT_TRUE(net.enter(master, "Race", true));
        ASSERT_TRUE(net.enter(other, "Race", false));
        watcher.net.joinLobby();
        // The first half guards the second: listed() gives null until the first update that names
        // the room.
        ASSERT_TRUE(net.until([&] { return listed(watcher, "Race") && listed(watcher, "Race")->listed(); }));

        // Only the master may change the flags; the client does not even send them.
        EXPECT_FALSE(other.net.setRoomOpen(false));
        EXPECT_TRUE(k.close ? master.net.setRoomOpen(false) : master.net.setRoomVisible(false));
        // The watcher and the other player are told separately. The player's event is awaited too,
        // because its copy of the flags is read next.
        ASSERT_TRUE(net.until([&] { return !listed(watcher, "Race")->listed() && other.got<event::RoomFlagsChanged>(); }));
        // Each case changes one flag and must leave the other alone: closed gives open false and
        // visible true, hidden gives open true and visible false.
        EXPECT_EQ(other.net.roomOpen(), !k.close);
        EXPECT_EQ(other.net.roomVisible(), k.close);

        // A lobby joined afterwards does not list it at all.
        TestClient& late = net.connect("Dan");
        late.net.joinLobby();
        // The wait is for a list, not for the room. Only after a list has come does a null result
        // mean that the room was left out, and not merely that nothing has arrived yet.
        ASSERT_TRUE(net.until([&] { return late.got<event::RoomListUpdate>(); }));
        EXPECT_EQ(listed(late, "Race"), nullptr);
        // Closed: nobody can join it; hidden only: it is still joined by name.
        late.net.leaveLobby();
        late.net.joinRoom("Race");
        // Success and refusal both end the wait, so the case that must fail does not have to run
        // into the time limit.
        ASSERT_TRUE(net.until([&] { return late.net.inRoom() || late.got<event::JoinRoomFailed>(); }));
        EXPECT_EQ(late.net.inRoom(), !k.close);
    }
}

// Three clients write without waiting for each other. No fixed order between the writers is
// demanded, only that each client sees the same one, its own changes included.
TEST(RoomService, PropertyNoticesArriveInTheSameOrderEverywhere) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    TestClient& c = net.connect("Cid");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    ASSERT_TRUE(net.enter(c, "R", false));
    ASSERT_TRUE(net.until([&] { return a.net.players().size() == 3; }));
    // Drops what the joins produced, so that the counts below cover only the writes of the loop.
    for (TestClient* t : {&a, &b, &c}) t->events.clear();

    // Interleaved writers; the utilities' own "pNr" notices are left out of the comparison.
    for (int i = 0; i < 10; ++i) {
        a.net.setLocalPlayerProperties({{"SelectedCar", i}});
        b.net.setLocalPlayerProperties({{"IsPlayerReady", i % 2 == 0}});
        if (i % 3 == 0) a.net.setRoomProperties({{"StartTime", static_cast<float>(i)}});
        c.net.setLocalPlayerProperties({{"PlayerLoadedLevel", true}, {"Lists", Value::List{1, 2.5f, "x", false}}});
    }
    // Turns property events into lines of text that can be compared whole. Every changed key gives
    // a line of its own, so one event with two keys adds two lines.
    auto notices = [](const TestClient& t) {
        std::vector<std::string> out;
        for (const NetEvent& e : t.events) {
            if (const auto* p = std::get_if<event::PlayerPropertiesChanged>(&e))
                for (const auto& [key, value] : p->changed)
                    if (key != kPlayerNumberKey) out.push_back(std::to_string(p->actor) + " " + key + "=" + describe(value));
            if (const auto* r = std::get_if<event::RoomPropertiesChanged>(&e))
                for (const auto& [key, value] : r->changed) out.push_back("room " + key + "=" + describe(value));
        }
        return out;
    };
    // The 44 lines are 10 from a, 10 from b, 20 from c (two keys each time) and 4 for the room,
    // written when i is 0, 3, 6 and 9.
    ASSERT_TRUE(net.until([&] { return notices(a).size() == 44 && notices(b).size() == 44 && notices(c).size() == 44; }));
    EXPECT_EQ(notices(a), notices(b));
    EXPECT_EQ(notices(b), notices(c));
    for (TestClient* t : {&a, &b, &c}) {
        EXPECT_EQ(*t->net.player(1)->properties.at("SelectedCar").get<int>(), 9);
        // The last write had i = 9, and 9 % 2 == 0 is false.
        EXPECT_EQ(*t->net.player(2)->properties.at("IsPlayerReady").get<bool>(), false);
        // A list keeps the order and the types of its mixed elements on the way through the
        // server.
        EXPECT_EQ(t->net.player(3)->properties.at("Lists"), Value(Value::List{1, 2.5f, "x", false}));
        EXPECT_EQ(t->net.roomProperties().at("StartTime").asFloat(), 9.0f);
    }

    // An empty value removes the property everywhere.
    a.net.setLocalPlayerProperties({{"SelectedCar", Value()}});
    ASSERT_TRUE(net.until([&] { return !c.net.player(1)->properties.count("SelectedCar"); }));
    // Another player's properties and, off the master, room properties are not written.
    EXPECT_FALSE(a.net.setPlayerProperties(2, {{"IsPlayerReady", true}}));
    EXPECT_FALSE(b.net.setRoomProperties({{"StartTime", 1.0f}}));
}

// The calls differ only in their target: All includes the sender, Others leaves it out. The
// received calls are compared as text, with their order.
TEST(RoomService, CallsReachAllOrTheOthers) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    TestClient& c = net.connect("Cid");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    ASSERT_TRUE(net.enter(c, "R", false));
    ASSERT_TRUE(net.until([&] { return a.net.players().size() == 3; }));

    // No view 7 was ever created in this test. The number is just carried along with the call and
    // handed to the receivers.
    a.net.rpc(7, "RPCLoadNewCar", CallTarget::All, {2, 5});
    b.net.rpc(7, "carUsingAI", CallTarget::Others, {"200001", "3"});
    auto calls = [](const TestClient& t) {
        std::vector<std::string> out;
        for (const event::Call& call : t.all<event::Call>()) {
            std::string line = std::to_string(call.view) + " " + call.name + " from " + std::to_string(call.sender);
            for (const Value& v : call.arguments) line += " " + describe(v);
            out.push_back(line);
        }
        return out;
    };
    // Client a gets its own call and b's, c gets both as well, and b gets only a's. That makes 2,
    // 1 and 2.
    ASSERT_TRUE(net.until([&] { return calls(a).size() == 2 && calls(b).size() == 1 && calls(c).size() == 2; }));
    // Text is described with quotes and numbers without, so this also shows that "3" arrives as
    // text and was not turned into a number.
    const std::vector<std::string> both{"7 RPCLoadNewCar from 1 2 5", "7 carUsingAI from 2 \"200001\" \"3\""};
    EXPECT_EQ(calls(a), both);
    EXPECT_EQ(calls(c), both);
    EXPECT_EQ(calls(b), std::vector<std::string>{both[0]});  // its own call went to the others only
}

// Follows one view through its whole life: created by its owner, copied to the other client, fed
// by a stream, handed to a late joiner and destroyed when the owner leaves.
TEST(RoomService, NetworkCreationOwnershipAndTheStream) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    ASSERT_TRUE(net.until([&] { return a.net.players().size() == 2; }));

    const Quat turned = glm::angleAxis(0.5f, Vec3(0, 1, 0));
    // The owner has its view, id included, as soon as the call returns. The other client learns of
    // it through an event, hence the wait below.
    const NetView car = a.net.instantiate("Car_01", Vec3(1, 2, 3), turned);
    EXPECT_TRUE(car.isMine);
    EXPECT_TRUE(a.net.isMine(car.id));
    ASSERT_TRUE(net.until([&] { return b.got<event::ViewCreated>(); }));
    const NetView seen = b.all<event::ViewCreated>().at(0).view;
    EXPECT_EQ(seen.id, car.id);
    EXPECT_EQ(seen.owner, 1);
    EXPECT_EQ(seen.templateName, "Car_01");
    EXPECT_EQ(seen.position, Vec3(1, 2, 3));
    // Compared exactly, not within a tolerance: the rotation must come through without any
    // rounding.
    EXPECT_EQ(seen.rotation, turned);
    EXPECT_FALSE(b.net.isMine(car.id));

    CarState state{Vec3(10, 0.5f, -3), turned, Vec3(20, 0, 0), Vec3(0, 1.5f, 0)};
    // The writer moves x on by 1 after each write, so x numbers the streams: the first holds 10,
    // the second 11. It works on the local state by reference, which therefore has to outlive its
    // calls.
    a.net.setViewWriter(car.id, [&](StreamWriter& out) {
        write(out, state);
        state.position.x += 1;
    });
    ASSERT_TRUE(net.until([&] { return b.all<event::StreamReceived>().size() >= 3; }));
    const std::vector<event::StreamReceived> got = b.all<event::StreamReceived>();
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].view, car.id);
        EXPECT_EQ(got[i].owner, 1);
        StreamReader in(got[i].data);
        const CarState read = readCarState(in);
        EXPECT_TRUE(in.ok());
        // With i = 2 the expected x is 12. A lost, doubled or swapped stream would break this
        // match, so over plain loopback each one must arrive once and in order.
        EXPECT_EQ(read.position, Vec3(10 + static_cast<float>(i), 0.5f, -3));
        EXPECT_EQ(read.rotation, turned);
        EXPECT_EQ(read.angularVelocity, Vec3(0, 1.5f, 0));
        // The sender's time stamp is held against the receiver's clock. The millisecond allows for
        // the small difference between the two estimates of the shared time.
        EXPECT_LE(got[i].sentTime, b.net.time() + 0.001);
        if (i > 0) {
            EXPECT_GE(got[i].sentTime, got[i - 1].sentTime);
        }
    }
    EXPECT_TRUE(a.all<event::StreamReceived>().empty());  // the owner never reads its own

    // At the set rate: about 12 a second.
    const std::size_t before = b.all<event::StreamReceived>().size();
    // At 12 a second, half a second brings about 6 streams. The bounds of 4 and 8 leave room for
    // uneven timing.
    net.settle(std::chrono::milliseconds(500));
    const std::size_t inHalfASecond = b.all<event::StreamReceived>().size() - before;
    EXPECT_GE(inHalfASecond, 4u);
    EXPECT_LE(inHalfASecond, 8u);

    // A late joiner is given the views that exist; the owner's leaving destroys them.
    TestClient& c = net.connect("Cid");
    // The view was made long before this client joined, so the creation it sees must come from
    // what the server keeps about the room.
    ASSERT_TRUE(net.enter(c, "R", false));
    ASSERT_TRUE(net.until([&] { return c.got<event::ViewCreated>(); }));
    EXPECT_EQ(c.all<event::ViewCreated>().at(0).view.id, car.id);
    a.net.leaveRoom();
    ASSERT_TRUE(net.until([&] { return b.got<event::ViewDestroyed>() && c.got<event::ViewDestroyed>(); }));
    // The event alone would not be enough: the client must also have dropped the view from its own
    // table.
    EXPECT_EQ(b.net.view(car.id), nullptr);
}

TEST(RoomService, TheSharedClockAgreesWithinFiveMilliseconds) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    ASSERT_TRUE(net.until([&] { return a.net.clockSynced() && b.net.clockSynced(); }));
    net.settle(std::chrono::milliseconds(300));  // the first round trips
    // The server's clock is read on both sides of the clients', so that a busy machine's pause
    // between the reads does not count against the clients.
    const double before = net.server().now() / 1000.0;
    const double ta = a.net.time(), tb = b.net.time();
    const double after = net.server().now() / 1000.0;
    for (const double t : {ta, tb}) {
        EXPECT_GE(t, before - 0.005);
        EXPECT_LE(t, after + 0.005);
    }
    // The two clients are read one after the other, so the time spent between the outer reads is
    // added to the bound. If that was 2 ms, they may differ by 7 ms.
    EXPECT_NEAR(ta, tb, 0.005 + (after - before));
}

TEST(RoomService, ASceneLoadReachesTheWholeRoom) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    auto loads = [](const TestClient& t) {
        std::vector<std::string> out;
        for (const auto& l : t.all<event::LevelLoad>()) out.push_back(l.scene);
        return out;
    };
    // Off the master a load is this client's alone.
    b.net.loadLevel("Local_Only");
    a.net.loadLevel("Track_01");
    // Two for b, its own and the room's, but one for a, which also gets the event for a load it
    // started itself.
    ASSERT_TRUE(net.until([&] { return loads(b).size() == 2 && loads(a).size() == 1; }));
    EXPECT_EQ(loads(a), std::vector<std::string>{"Track_01"});
    EXPECT_EQ(loads(b), (std::vector<std::string>{"Local_Only", "Track_01"}));
    // Who joins later loads the room's scene too.
    TestClient& c = net.connect("Cid");
    // The load happened before this client came, so the room has to remember its scene. The list
    // holds only the room's scene and not the one b loaded for itself.
    ASSERT_TRUE(net.enter(c, "R", false));
    ASSERT_TRUE(net.until([&] { return !loads(c).empty(); }));
    EXPECT_EQ(loads(c), std::vector<std::string>{"Track_01"});
}

// Covers the helpers that are built on properties: player numbers, scores and the countdown. Their
// values are read on clients other than the one that caused them.
TEST(RoomService, PlayerNumbersScoresAndTheCountdown) {
    Loopback net;
    TestClient& a = net.connect("Ann");
    TestClient& b = net.connect("Bob");
    TestClient& c = net.connect("Cid");
    ASSERT_TRUE(net.enter(a, "R", true));
    ASSERT_TRUE(net.enter(b, "R", false));
    ASSERT_TRUE(net.enter(c, "R", false));
    auto numbers = [&](const TestClient& t) {
        return std::vector<int>{t.net.playerNumber(1), t.net.playerNumber(2), t.net.playerNumber(3)};
    };
    // Actor numbers start at 1 but player numbers at 0, so actors 1, 2 and 3 hold 0, 1 and 2.
    const std::vector<int> expected{0, 1, 2};
    ASSERT_TRUE(net.until([&] { return numbers(a) == expected && numbers(b) == expected && numbers(c) == expected; }));
    // A freed number goes to the next newcomer; the others keep theirs.
    b.net.leaveRoom();
    TestClient& d = net.connect("Dan");
    ASSERT_TRUE(net.enter(d, "R", false));
    // The newcomer is actor 4, as actor numbers are not given out again, but it takes player
    // number 1, which actor 2 left free. It must also learn that actor 3 still has 2, which was
    // set before it came.
    ASSERT_TRUE(net.until([&] { return a.net.playerNumber(4) == 1 && d.net.playerNumber(3) == 2; }));
    EXPECT_EQ(a.net.playerNumber(1), 0);

    c.net.setScore(10);
    // No wait lies between the two calls, so the addition must build on the 10 that was set a
    // moment ago and give 16.
    c.net.addScore(6);
    ASSERT_TRUE(net.until([&] { return a.net.score(3) == 16; }));
    // A player who has no score yet reads as 0.
    EXPECT_EQ(a.net.score(1), 0);

    // "StartTime" by the master; every client's countdown ends once, about 5 s later
    // (shortened here).
    for (TestClient* t : {&a, &c, &d}) t->net.setCountdownSeconds(0.3);
    // Without a start time there is no countdown at all, which is an empty result and not zero.
    EXPECT_FALSE(a.net.countdownRemaining().has_value());
    // The start is given in shared time, so every client works out the same end, 0.3 s later,
    // whenever the property reaches it.
    a.net.setRoomProperties({{kStartTimeKey, static_cast<float>(a.net.time())}});
    ASSERT_TRUE(net.until([&] { return c.got<event::CountdownExpired>() && d.got<event::CountdownExpired>() && a.got<event::CountdownExpired>(); }));
    // After the end the value is exactly 0 and never negative. It also stays present, unlike
    // before the start.
    EXPECT_EQ(*c.net.countdownRemaining(), 0.0);
    // Gives the clients more rounds after the end, in which a repeated event would show up in the
    // count below.
    net.settle();
    EXPECT_EQ(c.all<event::CountdownExpired>().size(), 1u);
    // A client that nobody has changed still has the full 5 s, so the short time above was a
    // setting of those clients alone.
    EXPECT_EQ(NetClient().countdownSeconds(), 5.0);
}

}  // namespace
}  // namespace tarmac
