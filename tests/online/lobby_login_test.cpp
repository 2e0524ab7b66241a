// The lobby before a room: the nickname field and login, the status line, the room list.
#include <gtest/gtest.h>

#include <regex>

#include "online/lobby_top_panel_kvr_custom.hpp"
#include "online/room_list_entry_kvr_custom.hpp"
#include "race/settings_keys.hpp"
#include "lobby_fixture.hpp"

namespace tarmac::test {
namespace {

TEST_F(LobbyTest, StartsOnTheLoginPanelWithARandomPlayerNameAndTheOnlineMode) {
    EXPECT_TRUE(lobby()->LoginPanel->activeSelf());
    for (const auto* other : {&lobby()->SelectionPanel, &lobby()->RoomListPanel, &lobby()->InsideRoomPanel})
        EXPECT_FALSE((*other)->activeSelf());
    const std::string name = lobby()->PlayerNameInput->text;
    // Accepts "Player 1000" to "Player 9999": four digits, the first of them not zero.
    ASSERT_TRUE(std::regex_match(name, std::regex("Player [1-9][0-9]{3}"))) << name;
    EXPECT_EQ(world.store().getString(keys::WhichGameMode), "OnlineMultiPlayer");
    EXPECT_EQ(lobby()->HowManyPlayerInARoom, roster().maxPlayerByRoom);
    EXPECT_EQ(world.errors(), "");
}

TEST_F(LobbyTest, SetActivePanelShowsExactlyTheNamedPanel) {
    // LoginPanel comes last because it is the one shown at the start, so every step is a real
    // change. The check relies on each panel object bearing the name that is passed in.
    for (const char* name : {"SelectionPanel", "RoomListPanel", "InsideRoomPanel", "LoginPanel"}) {
        lobby()->SetActivePanel(name);
        for (const auto* panel :
             {&lobby()->LoginPanel, &lobby()->SelectionPanel, &lobby()->RoomListPanel, &lobby()->InsideRoomPanel})
            EXPECT_EQ((*panel)->activeSelf(), (*panel)->name() == name) << name << " shown, " << (*panel)->name();
    }
}

// The service turns away what it cannot show (1 to 24 printable characters); the player reads why.
TEST_F(LobbyTest, LoginRefusesAnEmptyNameHereAndShowsWhyTheServiceRefusedOne) {
    struct Case {
        const char* what;
        std::string nickname;
        bool connects;
        const char* message;  // part of the login panel's message, "" for none
    };
    // The accepted name must stay last, since nothing logs out between cases and the selection
    // panel would still be showing. "Zo\xC3\xAB" holds two bytes outside printable ASCII, and 30
    // letters exceed the limit of 24.
    const Case cases[] = {
        {"empty", "", false, ""},
        {"not printable", "Zo\xC3\xAB", false, "a nickname is 1 to"},
        {"too long", std::string(30, 'a'), false, "a nickname is 1 to"},
        {"a name", "Player 4242", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lobby()->PlayerNameInput->text = c.nickname;
        lobby()->OnLoginButtonClicked();
        if (c.nickname.empty()) {
            EXPECT_EQ(world.errors(), "Player Name is invalid.\n");
            EXPECT_EQ(game().state(), net::ConnectionState::Disconnected) << "no connection attempt";
            // An empty name is refused before any connection is made, so there is no panel or
            // message to wait for.
            continue;
        }
        // Waits for either outcome, a login or a refusal message, so that a wrong result fails in
        // the checks below instead of running into the ten second deadline.
        const bool settled = until([&] {
            return lobby()->SelectionPanel->activeSelf() || lobby()->txtLoginMessage->object().activeSelf();
        });
        ASSERT_TRUE(settled);
        EXPECT_EQ(lobby()->SelectionPanel->activeSelf(), c.connects);
        EXPECT_EQ(lobby()->LoginPanel->activeSelf(), !c.connects);
        // Tests the first character, which is the terminator for "", so a case without a message
        // skips the text check.
        if (*c.message) {
            EXPECT_NE(lobby()->txtLoginMessage->text.find(c.message), std::string::npos)
                << lobby()->txtLoginMessage->text;
        }
        // Holds for refused names too: the roster keeps what the player typed, whatever the
        // service answered.
        EXPECT_EQ(roster().playerNameThisComputer, c.nickname);
    }
    EXPECT_TRUE(world.engine.log().contains("On Connect To Master"));
}

TEST_F(LobbyTest, TheStatusLineNamesTheConnectionState) {
    const Ref<SceneObject> top = world.scene().find("TopPanel");
    auto* status = top ? top->get<LobbyTopPanel_KVR_Custom>() : nullptr;
    ASSERT_NE(status, nullptr);
    world.frames(1);
    EXPECT_EQ(status->ConnectionStatusText->text, "    Connection Status: Disconnected");
    logIn();
    world.frames(1);
    EXPECT_EQ(status->ConnectionStatusText->text, std::string("    Connection Status: ") + game().stateName());
    // The search is case-sensitive, so "Disconnected" with its small c does not satisfy it.
    EXPECT_NE(status->ConnectionStatusText->text.find("Connected"), std::string::npos);
}

TEST_F(LobbyTest, LoggingOutGoesBackToTheLoginPanel) {
    logIn();
    lobby()->OnLeaveCreateRoomClicked();
    // The panel changes within the click itself, while the disconnection needs further rounds with
    // the server and is waited for.
    EXPECT_TRUE(lobby()->LoginPanel->activeSelf());
    ASSERT_TRUE(until([&] { return game().state() == net::ConnectionState::Disconnected; }));
    EXPECT_FALSE(lobby()->txtLoginMessage->object().activeSelf()) << "a logout is no failure to report";
}

// The room list shows the rooms open to join, "current / maximum"; a room closed or hidden
// leaves it at the next update.
TEST_F(LobbyTest, TheRoomListShowsOpenRoomsAndDropsClosedAndHiddenOnes) {
    TestClient& anna = loop.connect("Anna");
    TestClient& ben = loop.connect("Ben");
    // The last argument is the room's maximum, which comes back in the line's text: Anna alone in
    // a room for four reads "1 / 4".
    ASSERT_TRUE(loop.enter(anna, "Room Anna", true, 4));
    ASSERT_TRUE(loop.enter(ben, "Room Ben", true, 3));
    logIn();
    lobby()->OnRoomListButtonClicked();
    EXPECT_TRUE(lobby()->RoomListPanel->activeSelf());
    ASSERT_TRUE(until([&] { return lobby()->roomListEntries.size() == 2; }));
    // Gives "(none)" for a missing or empty entry, so it can be polled inside until while lines
    // come and go.
    auto playersText = [&](const std::string& room) -> std::string {
        const auto it = lobby()->roomListEntries.find(room);
        if (it == lobby()->roomListEntries.end() || !it->second) return "(none)";
        return it->second->get<RoomListEntry_KVR_Custom>()->RoomPlayersText->text;
    };
    EXPECT_EQ(playersText("Room Anna"), "1 / 4");
    EXPECT_EQ(playersText("Room Ben"), "1 / 3");
    const SceneObject* line = lobby()->roomListEntries["Room Anna"].get();
    EXPECT_EQ(line->parent(), lobby()->RoomListContent.get());

    TestClient& cleo = loop.connect("Cleo");
    // A third client joins, so the count on a line already shown has to change from "1 / 4" to "2
    // / 4".
    cleo.net.joinRoom("Room Anna");
    ASSERT_TRUE(until([&] { return playersText("Room Anna") == "2 / 4"; }));

    struct Case {
        const char* what;
        TestClient* master;
        bool close;
        std::string room;
    };
    // Each room is changed by the client that created it. Closing and hiding are separate
    // settings, and either one alone must remove the line.
    for (const Case& c : {Case{"closed", &anna, true, "Room Anna"}, Case{"hidden", &ben, false, "Room Ben"}}) {
        SCOPED_TRACE(c.what);
        if (c.close) c.master->net.setRoomOpen(false);
        else c.master->net.setRoomVisible(false);
        // Only the cached list is waited for. The visible lines are checked straight after, with
        // no further frame, so both must be updated together.
        ASSERT_TRUE(until([&] { return !lobby()->cachedRoomList.contains(c.room); }));
        EXPECT_FALSE(lobby()->roomListEntries.contains(c.room));
    }
    EXPECT_TRUE(lobby()->roomListEntries.empty());

    lobby()->OnBackButtonClicked();
    EXPECT_TRUE(lobby()->SelectionPanel->activeSelf());
    ASSERT_TRUE(until([&] { return !game().inLobby(); }));
}

TEST_F(LobbyTest, ALinesJoinButtonTakesTheGameIntoThatRoom) {
    TestClient& anna = loop.connect("Anna");
    ASSERT_TRUE(loop.enter(anna, "Room Anna", true));
    logIn();
    lobby()->OnRoomListButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->roomListEntries.size() == 1; }));
    // begin() is valid here because the wait above has asserted exactly one entry.
    auto* entry = lobby()->roomListEntries.begin()->second->get<RoomListEntry_KVR_Custom>();
    ASSERT_NE(entry, nullptr);
    // Goes through the button instead of calling joinRoom, so the line's own link to its room is
    // tested as well.
    entry->JoinRoomButton->press();
    ASSERT_TRUE(until([&] { return game().inRoom() && lobby()->InsideRoomPanel->activeSelf(); }));
    EXPECT_EQ(game().roomName(), "Room Anna");
    EXPECT_EQ(lobby()->txtRoomName->text, "Room Anna") << "the joined room's own name";
}

}  // namespace
}  // namespace tarmac::test
