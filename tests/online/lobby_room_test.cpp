// The lobby inside a room: the player lines and their slots, the car previews, readiness and
// the start button, the track chooser, the master switch and the start of the race.
#include <gtest/gtest.h>

#include <regex>

#include "frontend/menu_manager.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/net/network_view.hpp"
#include "race/inventory_car.hpp"
#include "lobby_fixture.hpp"

namespace tarmac::test {
namespace {

// Reads readiness from a player's room properties. A missing player, a missing key and a value
// that is not a bool all count as not ready. The order of the && terms matters: get<bool>() gives
// a pointer that is null for another type, so it is tested before it is dereferenced.
bool readyOf(const net::Player* player) {
    if (!player) return false;
    const auto it = player->properties.find("IsPlayerReady");
    return it != player->properties.end() && it->second.get<bool>() && *it->second.get<bool>();
}

TEST_F(LobbyTest, CreatingARoomShowsTheLocalLineAndItsCarAndTellsTheRoom) {
    createRoom();
    // regex_match has to cover the whole name, so the number runs from 1000 to 9999: "Room 0999"
    // and "Room 10000" would both fail.
    EXPECT_TRUE(std::regex_match(lobby()->roomName, std::regex("Room [1-9][0-9]{3}"))) << lobby()->roomName;
    EXPECT_EQ(game().roomName(), lobby()->roomName);
    EXPECT_EQ(game().roomMaxPlayers(), 4);
    EXPECT_EQ(lobby()->txtRoomName->text, lobby()->roomName);
    const int me = game().localActor();
    // The three lists run in parallel: one index is one slot, holding its actor number, nickname
    // and car. Slot 0 of the lists goes with camera and pivot number 1.
    EXPECT_EQ(lobby()->playerActorNumbList, std::vector<int>{me});
    EXPECT_EQ(lobby()->playerActorNickNameList, std::vector<std::string>{"Gamer"});
    EXPECT_EQ(lobby()->playerSelectedCarList, std::vector<int>{0});
    ASSERT_EQ(lobby()->entriesList.size(), 1u);
    PlayerListEntry_KVR_Custom* line = lineOf(me);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->object().parent(), lobby()->InsideRoomPanel->children().front().get())
        << "lines go under the room panel's first child";
    EXPECT_EQ(line->PlayerNameText->text, "Gamer");
    EXPECT_EQ(line->rImage->renderTextureId, cameraTexture(1));
    EXPECT_GE(cameraTexture(1), 0) << "the slot camera draws into a texture, also headless";

    ASSERT_TRUE(until([&] { return carOnPivot(1) == "Falcon"; })) << "car 0 of slot 0's list";
    EXPECT_EQ(lobby()->playerInstantiatedCarList.at(0)->name(), "Falcon");
    const SceneObject& car = *lobby()->playerInstantiatedCarList.at(0);
    // The preview only stands there to be filmed by the slot's camera: physics does not move it,
    // its controller does not run, and one enabled collider anywhere in it fails the test.
    EXPECT_TRUE(car.get<Rigidbody>()->isKinematic());
    EXPECT_FALSE(car.get<CarController>()->enabled());
    for (const auto* collider : car.getAllInChildren<Collider>(true)) EXPECT_FALSE(collider->enabled());

    const net::Player* self = game().localPlayer();
    ASSERT_NE(self, nullptr);
    // The properties are published through the server. Waiting for the key first keeps the at()
    // calls below from throwing on a missing entry.
    ASSERT_TRUE(until([&] { return self->properties.contains("PlayerLoadedLevel"); }));
    EXPECT_EQ(self->properties.at("PlayerLoadedLevel"), net::Value(false));
    EXPECT_EQ(self->properties.at("SelectedCar"), net::Value(0));
    EXPECT_EQ(game().score(me), 0);
    // Nobody has pressed ready yet, so there is no start button, while the track arrows show at
    // once because the room's creator is its master.
    EXPECT_FALSE(lobby()->StartGameButton->activeSelf());
    EXPECT_TRUE(lobby()->btnNextTrack->activeSelf());
    EXPECT_EQ(world.errors(), "");
}

TEST_F(LobbyTest, AJoinerSeesTheTrackTheMasterAnnouncesButKeepsItsOwnChoice) {
    TestClient& anna = hostElsewhere("Anna", "Room Anna");
    // Anna's lobby announces her track to a newcomer; a call of the same name from anyone
    // else is not acted on.
    net::NetClient& a = anna.net;
    // Anna is a bare client without a lobby of its own, so the test sends by hand the calls a
    // master's lobby would send. It waits until she sees both players, so that the call to All
    // includes the game.
    ASSERT_TRUE(until([&] { return a.players().size() == 2; }));
    a.rpc(kPanelView, "RPCUpdateSelectedTrack", net::CallTarget::All, {3});
    ASSERT_TRUE(until([&] { return lobby()->currentTrack_Name->text == "Dunes"; }));
    // The shown track and the chosen one are kept apart: name and picture change to track 3 while
    // currentSelectedTrack stays 0.
    EXPECT_EQ(lobby()->currentSelectedTrack, 0) << "a shown track is not the receiver's choice";
    EXPECT_EQ(lobby()->currentTrack_Image->sprite, roster().inventoryOnlineTracks->MultiPlayerTrackImageList[3]);
    EXPECT_FALSE(lobby()->btnNextTrack->activeSelf()) << "only the master chooses";
    EXPECT_FALSE(lobby()->btnPreviousTrack->activeSelf());
    EXPECT_EQ(lobby()->txtSelectedTrack->text, "Selected Track");

    TestClient& cleo = join("Cleo");
    cleo.net.rpc(kPanelView, "RPCUpdateSelectedTrack", net::CallTarget::All, {6});
    cleo.net.rpc(kPanelView, "DisplayLoadingScreen", net::CallTarget::All);
    // The call goes to All, which includes its sender. Once Cleo hears her second call, the server
    // has handled both; settle() then gives the game time to receive them, so the checks that
    // nothing changed are not made too early.
    ASSERT_TRUE(until([&] { return calls(cleo, "DisplayLoadingScreen").size() == 1; }));
    settle();
    EXPECT_EQ(lobby()->currentTrack_Name->text, "Dunes") << "only the master announces the track";
    const Ref<SceneObject> canvas = world.scene().find("Canvas_MainMenu");
    EXPECT_EQ(canvas->get<Menu_Manager>()->CurrentPage, 0) << "only the master shows the loading page";

    // The same call from the master does turn the page, which shows that Cleo's was ignored
    // because of who sent it and not because the call does nothing.
    a.rpc(kPanelView, "DisplayLoadingScreen", net::CallTarget::All);
    ASSERT_TRUE(until([&] { return canvas->get<Menu_Manager>()->CurrentPage == 1; }));
}

TEST_F(LobbyTest, TheMastersTrackArrowsWrapOverTheCatalogueAndTellTheRoom) {
    createRoom();
    TestClient& ben = join("Ben");
    // A catalogue of five tracks.
    roster().inventoryOnlineTracks->MultiPlayerTrackImageList.resize(5);
    struct Case {
        int from;
        bool next;
        int expected;
    };
    settle();  // the announcement to Ben as he entered
    // With five tracks the valid numbers are 0 to 4: previous from 0 wraps to 4 and next from 4
    // wraps to 0, while 2 to 3 and 3 to 2 are plain steps. Only the image list was cut to five, so
    // its size decides where the arrows wrap.
    for (const Case c : {Case{0, false, 4}, Case{4, true, 0}, Case{2, true, 3}, Case{3, false, 2}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        // Setting the start directly keeps the cases independent of each other's result.
        lobby()->currentSelectedTrack = c.from;
        if (c.next) lobby()->nextTrackImage();
        else lobby()->previousTrackImage();
        EXPECT_EQ(lobby()->currentSelectedTrack, c.expected);
        // Counted after the arrow but before the server is pumped again, so the new call has not
        // reached Ben yet. The wait below then asks for exactly one more call than this.
        const std::size_t before = calls(ben, "RPCUpdateSelectedTrack").size();
        ASSERT_TRUE(until([&] { return calls(ben, "RPCUpdateSelectedTrack").size() == before + 1; }));
        EXPECT_EQ(calls(ben, "RPCUpdateSelectedTrack").back().arguments.at(0), net::Value(c.expected));
        ASSERT_TRUE(until([&] {
            return lobby()->currentTrack_Name->text == roster().inventoryOnlineTracks->MultiPlayerTrackDisplayedNameList[c.expected];
        }));
    }
}

// Slots follow the room's player list: when the second of three players leaves, the third
// player's line, car and camera move to slot 2.
TEST_F(LobbyTest, WhenTheSecondOfThreeLeavesTheThirdMovesToSlotTwo) {
    createRoom();
    TestClient& ben = join("Ben");
    TestClient& cleo = join("Cleo");
    // Actor numbers identify players and stay the same when slots move. They are copied here
    // because Ben's is still needed after he has left.
    const int me = game().localActor(), b = ben.net.localActor(), c = cleo.net.localActor();
    ASSERT_EQ(lobby()->playerActorNumbList, (std::vector<int>{me, b, c}));
    // Cleo picks her third car, as her lobby would tell the room.
    cleo.net.setLocalPlayerProperties({{"SelectedCar", 2}});
    // The property keeps Cleo's choice on her player, where it can be read later; the call tells
    // the lobbies in the room to load the car now. Its arguments are the actor number and the
    // index in the car list.
    cleo.net.rpc(kPanelView, "RPCLoadNewCar", net::CallTarget::All, {c, 2});
    ASSERT_TRUE(until([&] { return carOnPivot(3) == "Hornet" && carOnPivot(2) == "Falcon"; }));
    EXPECT_EQ(lineOf(c)->rImage->renderTextureId, cameraTexture(3));

    // Taken before Ben leaves, so that heard[before] below is the first call of the rebuild and
    // not one from the joins or from Cleo's choice.
    const std::size_t before = calls(cleo, "RPCLoadNewCar").size();
    ben.net.leaveRoom();
    ASSERT_TRUE(until([&] { return lobby()->playerActorNumbList.size() == 2; }));
    EXPECT_EQ(lobby()->playerActorNumbList, (std::vector<int>{me, c}));
    EXPECT_EQ(lobby()->playerActorNickNameList, (std::vector<std::string>{"Gamer", "Cleo"}));
    // Cleo's car 2 has to move with her from index 2 to index 1. Dropping the last entry instead
    // of Ben's would leave {0, 0}.
    EXPECT_EQ(lobby()->playerSelectedCarList, (std::vector<int>{0, 2}));
    EXPECT_EQ(lobby()->entriesList.size(), 2u);
    EXPECT_EQ(lineOf(b), nullptr);
    ASSERT_TRUE(until([&] { return carOnPivot(2) == "Hornet" && carOnPivot(1) == "Falcon"; }));
    EXPECT_EQ(carOnPivot(3), "") << "slot 3 is empty now";
    EXPECT_EQ(lineOf(c)->rImage->renderTextureId, cameraTexture(2));
    // The room hears the rebuild of both remaining slots.
    ASSERT_TRUE(until([&] { return calls(cleo, "RPCLoadNewCar").size() >= before + 2; }));
    const auto heard = calls(cleo, "RPCLoadNewCar");
    // The rebuild goes in slot order, the local player first and then Cleo. Further calls are
    // tolerated, but these two must come first.
    EXPECT_EQ(heard[before].arguments, (net::Arguments{me, 0}));
    EXPECT_EQ(heard[before + 1].arguments, (net::Arguments{c, 2}));
}

// The start button: on the master only, once every player of the room is ready.
TEST_F(LobbyTest, TheStartButtonShowsOnTheMasterOnceEveryoneIsReady) {
    // Three cases vary the readiness while the game is master. The last has both players ready but
    // the other client as master, which alone must keep the button hidden.
    struct Case {
        const char* what;
        bool gameIsMaster, gameReady, otherReady, shown;
    };
    const Case cases[] = {
        {"master ready, other not", true, true, false, false},
        {"master not, other ready", true, false, true, false},
        {"both ready", true, true, true, true},
        {"both ready, the game is not master", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loopback fresh;  // a server of its own per case
        // The address has to point to this case's server before the lobby logs in.
        session().setServerAddress(fresh.address());
        ASSERT_TRUE(world.engine.loadSceneNow("KVR_Lobby"));
        world.frames(2);
        // Drives this case's own server along with the world. The limit is ten seconds of real
        // time, so a condition that never comes true fails and does not hang. done() is asked once
        // more at the end because the last round may have fulfilled it.
        auto pump = [&](const std::function<bool()>& done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < end && !done()) {
                fresh.pump();
                world.frames(1);
            }
            return done();
        };
        lobby()->PlayerNameInput->text = "Gamer";
        lobby()->OnLoginButtonClicked();
        ASSERT_TRUE(pump([&] { return lobby()->SelectionPanel->activeSelf(); }));
        TestClient& other = fresh.connect("Other");
        // Whoever creates the room is its master, so the roles are set by who creates and who
        // joins.
        if (c.gameIsMaster) {
            lobby()->OnCreateRoomButtonClicked();
            ASSERT_TRUE(pump([&] { return game().inRoom(); }));
            other.net.joinRoom(game().roomName());
        } else {
            ASSERT_TRUE(fresh.enter(other, "Room Other", true));
            game().joinRoom("Room Other");
        }
        ASSERT_TRUE(pump([&] { return lobby()->playerActorNumbList.size() == 2 && lineOf(other.net.localActor()); }));
        world.frames(1);  // the lines start
        // The game's player uses the real button. The other client has no line to press, so it
        // sets the property its line would publish.
        if (c.gameReady) lineOf(game().localActor())->PlayerReadyButton->press();
        if (c.otherReady) other.net.setLocalPlayerProperties({{"IsPlayerReady", true}});
        // Both flags are read from the game's own client. Without this wait the button could be
        // checked before the other player's property has arrived.
        ASSERT_TRUE(pump([&] {
            return readyOf(game().localPlayer()) == c.gameReady && readyOf(game().player(other.net.localActor())) == c.otherReady;
        }));
        EXPECT_EQ(lobby()->StartGameButton->activeSelf(), c.shown);
        EXPECT_EQ(lobby()->CheckPlayersReady(), c.shown);
        // The other line's tick follows that player's readiness.
        EXPECT_EQ(lineOf(other.net.localActor())->PlayerReadyImage->object().activeSelf(), c.otherReady);
        // The session outlives a scene load, so the game logs out and waits for the disconnect
        // before this case's server goes out of scope and the next case logs in to another.
        lobby()->OnClickBackToLoggin();
        pump([&] { return game().state() == net::ConnectionState::Disconnected; });
    }
}

TEST_F(LobbyTest, ReadyTwicePublishesTrueThenFalseAndTheLineShowsIt) {
    createRoom();
    TestClient& ben = join("Ben");
    world.frames(1);
    PlayerListEntry_KVR_Custom* line = lineOf(game().localActor());
    ASSERT_NE(line, nullptr);
    auto label = [&] { return line->PlayerReadyButton->object().children().front()->get<ui::Text>()->text; };
    EXPECT_EQ(label(), "Ready?");
    EXPECT_FALSE(line->PlayerReadyImage->object().activeSelf());
    // Ben is made ready first, so the local player's presses alone decide whether the start button
    // shows.
    ben.net.setLocalPlayerProperties({{"IsPlayerReady", true}});

    std::vector<bool> published;
    // all() returns every such event so far, so the list is rebuilt on each call; appending would
    // count old events again. The filter drops Ben's own change and changes of other keys.
    auto heard = [&] {
        published.clear();
        for (const auto& change : ben.all<net::event::PlayerPropertiesChanged>())
            if (change.actor == game().localActor() && change.changed.contains("IsPlayerReady"))
                published.push_back(*change.changed.at("IsPlayerReady").get<bool>());
        return published.size();
    };
    line->PlayerReadyButton->press();
    // Label and tick change with the press itself, without a wait; only what passes through the
    // server is awaited.
    EXPECT_EQ(label(), "Ready!");
    EXPECT_TRUE(line->PlayerReadyImage->object().activeSelf());
    ASSERT_TRUE(until([&] { return heard() == 1 && lobby()->StartGameButton->activeSelf(); }));
    line->PlayerReadyButton->press();
    EXPECT_EQ(label(), "Ready?");
    ASSERT_TRUE(until([&] { return heard() == 2; }));
    EXPECT_EQ(published, (std::vector<bool>{true, false}));
    ASSERT_TRUE(until([&] { return !lobby()->StartGameButton->activeSelf(); })) << "the start button follows";
}

// The local line browses the roster's car list of its slot, wrapping, and tells the room.
TEST_F(LobbyTest, TheLocalLinesArrowsBrowseWrappingAndShowTheCarEverywhere) {
    createRoom();
    TestClient& ben = join("Ben");
    world.frames(1);
    PlayerListEntry_KVR_Custom* line = lineOf(game().localActor());
    const int count = static_cast<int>(roster().inventoryCar->inventoryItem.at(0).Cars.size());
    // The cases rely on six cars, with 5 as the last index. Were the list to change, this would
    // stop the test before the wrap checks fail in a confusing way.
    ASSERT_EQ(count, 6);
    struct Case {
        int from;
        bool next;
        int expected;
        const char* car;
    };
    for (const Case c : {Case{5, true, 0, "Falcon"}, Case{0, false, 5, "Mite"}, Case{2, true, 3, "Spark"}}) {
        SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
        // The arrows count from the roster's selectedCar, so writing it sets the start of each
        // case: next from 5 gives 0, previous from 0 gives 5.
        roster().selectedCar = c.from;
        (c.next ? line->btn_NextCar : line->btn_PreviousCar)->press();
        EXPECT_EQ(roster().selectedCar, c.expected);
        // Joins two views of one press: the property as Ben's client sees it, and the car standing
        // on the game's own first pivot.
        ASSERT_TRUE(until([&] {
            const net::Player* self = ben.net.player(game().localActor());
            return self && self->properties.contains("SelectedCar") &&
                   self->properties.at("SelectedCar") == net::Value(c.expected) && carOnPivot(1) == c.car;
        }));
        // Earlier cases have left calls of their own, so the last one counts. The test for empty
        // comes first because back() needs an element.
        ASSERT_TRUE(until([&] {
            const auto heard = calls(ben, "RPCLoadNewCar");
            return !heard.empty() && heard.back().arguments == net::Arguments{game().localActor(), c.expected};
        }));
        EXPECT_EQ(lobby()->playerSelectedCarList.at(0), c.expected);
    }
}

TEST_F(LobbyTest, WithoutItsDisplayPointALineSaysSoAndTellsTheRoomNothing) {
    createRoom();
    TestClient& ben = join("Ben");
    world.frames(1);
    // Lets the calls caused by Ben's entry arrive first; one arriving late would be counted as
    // sent by the arrow.
    settle();
    const std::size_t before = calls(ben, "RPCLoadNewCar").size();
    world.scene().find("Pivot_Car1")->destroy();
    world.frames(1);
    lineOf(game().localActor())->NextCar();
    // The message counts slots from 0 while the pivots count from 1, so the missing Pivot_Car1 is
    // reported as player number 0.
    EXPECT_TRUE(world.engine.log().contains("Spawn point doesn't exist: playerNumber: 0"));
    // Gives a wrongly sent call time to reach Ben before the count is compared.
    settle();
    EXPECT_EQ(calls(ben, "RPCLoadNewCar").size(), before);
}

// A lobby met again while the client is still in its room (back from a race) shows that room.
TEST_F(LobbyTest, ALobbyLoadedInsideARoomShowsThatRoomAgain) {
    createRoom();
    TestClient& ben = join("Ben");
    // A value other than the default, so that the 0 found after the reload shows a fresh lobby and
    // not a field nobody touched.
    lobby()->currentSelectedTrack = 2;
    // Loading the scene replaces the lobby but not the connection: the client is still in the
    // room, and the new lobby fills its lists from it without a login or a join.
    ASSERT_TRUE(world.engine.loadSceneNow("KVR_Lobby")) << world.errors();
    world.frames(2);
    EXPECT_TRUE(lobby()->InsideRoomPanel->activeSelf());
    EXPECT_EQ(lobby()->playerActorNumbList, (std::vector<int>{game().localActor(), ben.net.localActor()}));
    EXPECT_EQ(lobby()->currentSelectedTrack, 0) << "the lobby starts afresh";
    ASSERT_TRUE(until([&] { return carOnPivot(1) == "Falcon" && carOnPivot(2) == "Falcon"; }));
    EXPECT_EQ(world.errors(), "");
}

TEST_F(LobbyTest, ARemotePlayersLineIgnoresItsArrowsAndHidesItsReadyButton) {
    createRoom();
    TestClient& ben = join("Ben");
    world.frames(1);
    PlayerListEntry_KVR_Custom* line = lineOf(ben.net.localActor());
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->PlayerReadyButton->object().activeSelf());
    EXPECT_FALSE(line->btn_NextCar->enabled());
    EXPECT_FALSE(line->btn_PreviousCar->isInteractable());
    // Starting from 1, a working arrow would give 2 or 0, both different from the start and
    // neither a wrap.
    roster().selectedCar = 1;
    settle();  // the calls of Ben's entry
    const std::size_t before = calls(ben, "RPCLoadNewCar").size();
    // Tries both ways in, the button and the methods behind it. If only the two direct calls
    // worked, 1 to 2 and back to 1 would look unchanged, which is why the calls heard by Ben are
    // counted too.
    line->btn_NextCar->press();
    line->NextCar();
    line->PreviousCar();
    settle();
    EXPECT_EQ(roster().selectedCar, 1);
    EXPECT_EQ(calls(ben, "RPCLoadNewCar").size(), before) << "nothing told the room";
    EXPECT_EQ(carOnPivot(2), "Falcon");
    ben.net.setLocalPlayerProperties({{"IsPlayerReady", true}});
    ASSERT_TRUE(until([&] { return line->PlayerReadyImage->object().activeSelf(); })) << "the tick follows";
}

// A preview car is a picture: whatever networked parts its template carries stay out of the
// room, so that a master switch keeps every player in it.
class RoomLeaverOnMasterSwitch : public Component {
    TARMAC_COMPONENT(RoomLeaverOnMasterSwitch)
    bool woke = false;
    // Runs when the object wakes in an active state. On a part that stays inactive it neither sets
    // woke nor subscribes, so the master switch passes it by. Once subscribed, it would take the
    // game out of the room and fail the inRoom() check.
    void Awake() override {
        woke = true;
        auto* session = engine().service<net::NetSession>();
        session->subscribe(*this, [session](const net::NetEvent& e) {
            if (std::holds_alternative<net::event::MasterSwitched>(e)) session->client().leaveRoom();
        });
    }
};

TEST_F(LobbyTest, AfterAMasterSwitchEveryoneStaysAndTheNewMasterTakesTheTrackAndStart) {
    // Every car of the roster carries a networked child that leaves the room on a master switch.
    SceneObject networked("Networked");
    SceneObject& tessel = networked.addChild("Tessel");
    tessel.add<net::NetworkView>();
    tessel.add<RoomLeaverOnMasterSwitch>();
    for (auto& slot : roster().inventoryCar->inventoryItem)
        for (auto& car : slot.Cars) car = &networked;

    TestClient& anna = hostElsewhere("Anna", "Room Anna");
    TestClient& cleo = join("Cleo");
    // Anna holds slot 1, the game slot 2 and Cleo slot 3. Waiting for the outer two makes sure the
    // previews examined next were built from the networked template.
    ASSERT_TRUE(until([&] { return carOnPivot(1) == "Networked" && carOnPivot(3) == "Networked"; }));
    for (const Ref<SceneObject>& preview : lobby()->playerInstantiatedCarList) {
        ASSERT_TRUE(preview);
        const SceneObject* child = preview->findChild("Tessel");
        ASSERT_NE(child, nullptr);
        EXPECT_FALSE(child->activeSelf()) << "the preview's networked part stays asleep";
        // An inactive child alone is not enough: it could have woken first and been switched off
        // afterwards, with its subscription already made. This catches that order.
        EXPECT_FALSE(child->get<RoomLeaverOnMasterSwitch>()->woke);
    }
    anna.net.rpc(kPanelView, "RPCUpdateSelectedTrack", net::CallTarget::All, {5});
    ASSERT_TRUE(until([&] { return lobby()->currentTrack_Name->text == "Longshore"; }));
    lineOf(game().localActor())->PlayerReadyButton->press();
    cleo.net.setLocalPlayerProperties({{"IsPlayerReady", true}});
    // Anna never gets ready. After she leaves, both remaining players are, so the start button can
    // appear without another press.
    ASSERT_TRUE(until([&] { return readyOf(game().player(cleo.net.localActor())); }));
    EXPECT_FALSE(lobby()->StartGameButton->activeSelf()) << "not the master yet";

    anna.net.leaveRoom();
    ASSERT_TRUE(until([&] { return game().isMasterClient(); }));
    // Gives a part that reacts to the switch time to leave the room, so that the checks for
    // staying are not made too early.
    settle();
    EXPECT_TRUE(game().inRoom()) << "the game stays in the room";
    EXPECT_TRUE(cleo.net.inRoom());
    EXPECT_TRUE(lobby()->InsideRoomPanel->activeSelf());
    EXPECT_TRUE(lobby()->btnNextTrack->activeSelf());
    EXPECT_TRUE(lobby()->btnPreviousTrack->activeSelf());
    EXPECT_NE(lobby()->txtSelectedTrack->text, "Selected Track");
    EXPECT_TRUE(lobby()->StartGameButton->activeSelf()) << "the new master sees everyone ready";
    EXPECT_EQ(lobby()->currentSelectedTrack, 5) << "the new master goes on from the track shown";
    // Anna already announced track 5, so the argument alone would prove nothing. The sender shows
    // that this call comes from the game as the new master.
    ASSERT_TRUE(until([&] {
        const auto heard = calls(cleo, "RPCUpdateSelectedTrack");
        return !heard.empty() && heard.back().sender == game().localActor() && heard.back().arguments.at(0) == net::Value(5);
    }));
    EXPECT_EQ(lobby()->playerActorNumbList, (std::vector<int>{game().localActor(), cleo.net.localActor()}));
    // With Anna gone the game moves to slot 1 and Cleo to slot 2, and the previews follow.
    ASSERT_TRUE(until([&] { return carOnPivot(1) == "Networked" && carOnPivot(2) == "Networked"; }));
    EXPECT_EQ(world.errors(), "");
}

TEST_F(LobbyTest, StartShowsTheLoadingPageEverywhereThenClosesTheRoomAndLoadsTheTrack) {
    createRoom();
    TestClient& ben = join("Ben");
    lobby()->currentSelectedTrack = 1;
    lobby()->OnStartGameButtonClicked();
    // The loading page comes before the load: the call reaches Ben and turns the game's own page
    // to 1 while the room is still open and no level load has been heard.
    ASSERT_TRUE(until([&] { return calls(ben, "DisplayLoadingScreen").size() == 1; }));
    const Ref<SceneObject> canvas = world.scene().find("Canvas_MainMenu");
    ASSERT_TRUE(until([&] { return canvas->get<Menu_Manager>()->CurrentPage == 1; }));
    EXPECT_TRUE(game().roomOpen()) << "the room stays open for the second before the load";
    EXPECT_FALSE(ben.got<net::event::LevelLoad>());
    ASSERT_TRUE(until([&] { return ben.got<net::event::LevelLoad>(); }));
    EXPECT_EQ(ben.all<net::event::LevelLoad>().front().scene, "Hairpins");
    // By the time the load is announced the room is closed and hidden, so nobody can find it or
    // join a race that has begun.
    EXPECT_FALSE(ben.net.roomOpen());
    EXPECT_FALSE(ben.net.roomVisible());
    // The master is not only the sender of the load; its own world changes to the track's scene as
    // well.
    ASSERT_TRUE(until([&] { return world.scene().name() == "Hairpins"; }));
}

TEST_F(LobbyTest, LeavingTheRoomClearsItAndTheNextJoinRebuildsIt) {
    createRoom();
    join("Ben");
    lobby()->OnLeaveGameButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->SelectionPanel->activeSelf(); }));
    // The entries are reset to no value, not merely emptied, which differs from the plain lists
    // checked next.
    EXPECT_FALSE(lobby()->playerListEntries.has_value());
    EXPECT_TRUE(lobby()->playerActorNumbList.empty());
    EXPECT_TRUE(lobby()->entriesList.empty());
    // The cars and lines go away with the next frame, so the scene is looked at only after it.
    world.frames(1);
    EXPECT_EQ(carOnPivot(1), "");
    EXPECT_TRUE(lobby()->InsideRoomPanel->children().front()->children().empty()) << "no line is left";

    lobby()->OnCreateRoomButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->InsideRoomPanel->activeSelf() && lobby()->playerActorNumbList.size() == 1; }));
    // Ben stayed in the old room, so the new one has a single player. A line left over from before
    // would make this count two or more.
    EXPECT_EQ(lobby()->InsideRoomPanel->children().front()->children().size(), 1u);
}

}  // namespace
}  // namespace tarmac::test
