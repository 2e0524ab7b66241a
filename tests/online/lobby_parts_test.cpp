// The lobby's smaller parts: the player colours, the overview panel, the keyboard focus the
// lobby gives, and the way in from the main menu and back.
#include <gtest/gtest.h>

#include "frontend/menu_manager.hpp"
#include "online/player_overview_panel_kvr.hpp"
#include "online/tessel_player_info.hpp"
#include "platform/input/key_code.hpp"
#include "platform/ui/event_system.hpp"
#include "lobby_fixture.hpp"

namespace tarmac::test {
namespace {

// Numbers 0 to 7 each have a colour of their own. The last two rows step just outside that range
// on either side: 8 and -1 both give opaque black, so GetColor has an answer for a negative player
// number too.
TEST(TesselPlayerInfo, ColoursByPlayerNumberAndBlackBeyond) {
    struct Case {
        int choice;
        Color expected;
    };
    // The yellow is written as 235 / 255.0f to divide in floating point; 235 / 255 would be an
    // integer division and give 0.
    const Case cases[] = {
        {0, {1, 0, 0, 1}}, {1, {0, 1, 0, 1}}, {2, {0, 0, 1, 1}}, {3, {1, 235 / 255.0f, 4 / 255.0f, 1}},
        {4, {0, 1, 1, 1}}, {5, {0.5f, 0.5f, 0.5f, 1}}, {6, {1, 0, 1, 1}}, {7, {1, 1, 1, 1}},
        {8, {0, 0, 0, 1}}, {-1, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(TesselPlayerInfo::GetColor(c.choice), c.expected) << c.choice;
    // The keys are pinned as literal text because clients find each other's properties by that
    // text. A changed spelling would not break the build, but a reader using the old key would
    // find nothing.
    EXPECT_STREQ(TesselPlayerInfo::PLAYER_READY, "IsPlayerReady");
    EXPECT_STREQ(TesselPlayerInfo::PLAYER_LOADED_LEVEL, "PlayerLoadedLevel");
    EXPECT_STREQ(TesselPlayerInfo::PLAYER_LIVES, "PlayerLives");
}

TEST_F(LobbyTest, TheOverviewListsTheRoomsPlayersAndTheirScores) {
    createRoom();
    TestClient& ben = join("Ben");
    // The player number reaches the game some time after the join and is negative until then.
    // Without this wait the colour check below could compare against the out-of-range black.
    ASSERT_TRUE(until([&] { return game().playerNumber(ben.net.localActor()) >= 0; }));
    SceneObject& holder = world.scene().create("Overview");
    // The holder is switched off before the panel is added, so the panel does not start until
    // setActive(true) below, when its template is already in place.
    holder.setActive(false);
    auto& overview = holder.add<PlayerOverviewPanel_KVR>();
    overview.PlayerOverviewEntryTemplate = const_cast<SceneObject*>(world.templates().find("OverviewLine"));
    ASSERT_TRUE(overview.PlayerOverviewEntryTemplate);
    holder.setActive(true);
    // No frame runs between the activation and this check, so the entries have to be built by the
    // activation itself. They are keyed by actor number, not by position.
    ASSERT_EQ(overview.playerListEntries.size(), 2u);
    const auto text = [&](int actor) { return overview.playerListEntries.at(actor)->getInChildren<ui::Text>(); };
    EXPECT_EQ(text(ben.net.localActor())->color, TesselPlayerInfo::GetColor(game().playerNumber(ben.net.localActor())));

    // The score travels from Ben's client through the server, hence the wait. No lives are set in
    // this test, so the expected text ends right after "Lives: ".
    ben.net.setScore(7);
    ASSERT_TRUE(until([&] { return text(ben.net.localActor())->text == "Ben\nScore: 7\nLives: "; }));
    ben.net.leaveRoom();
    ASSERT_TRUE(until([&] { return overview.playerListEntries.size() == 1; }));
}

TEST_F(LobbyTest, SetSelectedObjectGivesTheFocusToTheNumberedButton) {
    auto* events = world.scene().find("EventSystem")->get<ui::EventSystem>();
    struct Case {
        int value;
        // A pointer to the lobby's own field, so the button is read from the lobby at the moment
        // of the comparison.
        const Ref<SceneObject>* expected;
    };
    // The panels' buttons are selectable while shown.
    for (const auto* panel : {&lobby()->LoginPanel, &lobby()->SelectionPanel, &lobby()->RoomListPanel, &lobby()->InsideRoomPanel})
        (*panel)->setActive(true);
    for (const Case c : {Case{1, &lobby()->btnLogin}, Case{2, &lobby()->btnCreateRoom}, Case{3, &lobby()->btnBack},
                         Case{4, &lobby()->btnNextTrack}, Case{5, &lobby()->btnBackRoomList}}) {
        lobby()->SetSelectedObject_KVR(c.value);
        EXPECT_EQ(events->currentSelectedGameObject(), c.expected->get()) << c.value;
    }
    // The loop ends with value 5, so the focus rests on btnBackRoomList here. Value 6 must leave
    // it there; clearing the focus would fail the check as well.
    SceneObject* before = events->currentSelectedGameObject();
    lobby()->SetSelectedObject_KVR(6);
    EXPECT_EQ(events->currentSelectedGameObject(), before) << "any other value selects nothing";
}

// Everything of the lobby by keyboard: Enter edits the nickname and presses the focused
// button, the arrows move between buttons (also onto the local player's line), Escape goes back.
TEST_F(LobbyTest, TheLobbyIsPlayedByKeyboard) {
    auto* events = world.scene().find("EventSystem")->get<ui::EventSystem>();
    auto selected = [&]() -> std::string {
        const SceneObject* s = events->currentSelectedGameObject();
        return s ? s->name() : "";
    };
    // The tap is followed by nine rounds of server and world together, so that the key is seen and
    // whatever it sends to the server can move on before the next key.
    auto press = [&](KeyCode key) {
        world.scripted().tap(key);
        for (int i = 0; i < 9; ++i) {
            loop.pump();
            world.frames(1);
        }
    };
    ASSERT_EQ(selected(), "btn_Login");
    press(KeyCode::UpArrow);
    ASSERT_EQ(selected(), "Field_Nickname");
    press(KeyCode::Return);
    // Eleven presses empty a field of up to eleven characters. Anything left over would show in
    // the check for exactly "Kim".
    for (int i = 0; i < 11; ++i) press(KeyCode::Backspace);
    world.scripted().type("Kim");
    press(KeyCode::Return);
    EXPECT_EQ(lobby()->PlayerNameInput->text, "Kim");
    press(KeyCode::DownArrow);
    ASSERT_EQ(selected(), "btn_Login");
    press(KeyCode::Return);
    // Login needs the server, so it is awaited. The focus belongs to the condition because the
    // next Return presses whatever button is focused.
    ASSERT_TRUE(until([&] { return lobby()->SelectionPanel->activeSelf() && selected() == "btn_CreateRoom"; }));
    EXPECT_EQ(game().nickname(), "Kim");

    press(KeyCode::Return);
    ASSERT_TRUE(until([&] { return lobby()->InsideRoomPanel->activeSelf() && selected() == "btn_Ready"; }));
    press(KeyCode::Return);
    ASSERT_TRUE(until([&] { return lobby()->StartGameButton->activeSelf(); })) << "ready, alone in the room";
    EXPECT_EQ(selected(), "btn_Start") << "START takes the focus as it appears";
    press(KeyCode::RightArrow);
    ASSERT_EQ(selected(), "btn_PreviousCar") << "the player's line is one key away";
    // Rightwards the order is previous car, next car, ready. The single LeftArrow afterwards steps
    // back from ready to next car, where Return moves the selection from car 0 to car 1.
    for (const char* next : {"btn_NextCar", "btn_Ready"}) {
        press(KeyCode::RightArrow);
        ASSERT_EQ(selected(), next);
    }
    press(KeyCode::LeftArrow);
    ASSERT_EQ(selected(), "btn_NextCar");
    press(KeyCode::Return);
    EXPECT_EQ(roster().selectedCar, 1);

    // Each Escape goes up one level: room, selection panel, login panel, menu. Leaving the room
    // waits for the server, while the login panel must already be showing when the key press is
    // over.
    press(KeyCode::Escape);
    ASSERT_TRUE(until([&] { return lobby()->SelectionPanel->activeSelf(); })) << "Escape leaves the room";
    press(KeyCode::Escape);
    EXPECT_TRUE(lobby()->LoginPanel->activeSelf()) << "and logs out";
    press(KeyCode::Escape);
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3)) << "and goes back to the menu";
}

// The menu's Online button opens the lobby; the lobby's way back is the menu's hub.
TEST(LobbyScene, TheMenusOnlineButtonOpensTheLobbyAndItsBackReturnsToTheHub) {
    // Nobody logs in here, so the test builds a plain world of its own and runs no server.
    GameWorld world{{.seed = 5, .step = 1.0 / 60.0, .components = app::registerGameComponents}};
    // The event system is looked up on each call because it belongs to the scene, and this test
    // changes scenes twice. A pointer kept from the menu would not be the lobby's.
    auto selected = [&]() -> std::string {
        auto* system = world.scene().find("EventSystem")->get<ui::EventSystem>();
        const SceneObject* s = system ? system->currentSelectedGameObject() : nullptr;
        return s ? s->name() : "";
    };
    // At a step of 1/60 s, 0.15 s is nine steps, as many as a key gets in the keyboard test above.
    auto press = [&](KeyCode key) {
        world.scripted().tap(key);
        world.seconds(0.15);
    };
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    world.frames(3);
    const Ref<SceneObject> online = world.scene().find("Canvas_MainMenu/Page0/btn_Online");
    ASSERT_TRUE(online);
    EXPECT_FALSE(online->findChild("Txt_NotAvailable")->activeSelf()) << "the build has the lobby";
    press(KeyCode::DownArrow);
    press(KeyCode::DownArrow);
    ASSERT_EQ(selected(), "btn_Online");
    press(KeyCode::Return);
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "KVR_Lobby"; }, 3));
    // The scene's name changes first; these frames let its objects start and the focus settle
    // before they are checked.
    world.frames(3);
    EXPECT_EQ(selected(), "btn_Login");
    EXPECT_TRUE(world.scene().find("LoginPanel")->activeSelf());

    press(KeyCode::Escape);  // the login panel's BACK
    ASSERT_TRUE(world.runUntil([&] { return world.scene().name() == "Menu"; }, 3));
    world.frames(3);
    auto* pages = world.scene().find("Canvas_MainMenu")->get<Menu_Manager>();
    EXPECT_EQ(pages->CurrentPage, 0);
    EXPECT_EQ(selected(), "btn_Solo");
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
