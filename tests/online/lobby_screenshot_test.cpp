// The lobby's four panels through the real renderer at 1280 x 720, with two rooms in the list
// and two players in a room: the focused button gold, and each player line showing the live
// picture of that player's car (the slot camera's texture, not its bare background). Skipped
// without a window. When TARMAC_LOBBY_SHOTS names a folder, the pictures are kept there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "online/room_list_entry_kvr_custom.hpp"
#include "platform/render/renderer.hpp"
#include "support/picture.hpp"
#include "lobby_fixture.hpp"

namespace tarmac::test {
namespace {

// In pixels from the top left: the column's first button, and the car pictures of the first
// two player lines (the list's lines are 120 high from y = 80, 10 apart).
struct Box {
    int x0, y0, x1, y1;
};
constexpr Box kLoginButton{60, 318, 380, 382};
constexpr Box kCreateButton{60, 228, 380, 292};
constexpr Box carPicture(int line) { return {758, 90 + 130 * line, 942, 190 + 130 * line}; }

class LobbyPicture : public LobbyTest {
protected:
    LobbyPicture() : LobbyTest(false) {}
    void SetUp() override {
        if (!world.game.windowed) GTEST_SKIP() << "no display for a window";
        LobbyTest::SetUp();
    }
    Picture shoot(const std::string& name) {
        for (int i = 0; i < 15; ++i) {  // the buttons' colour fades end; the service keeps up
            loop.pump();
            world.frames(1);
        }
        const std::string file = (world.dir() / (name + ".png")).string();
        EXPECT_TRUE(world.game.renderer->saveScreenshot(file));
        if (const char* keep = std::getenv("TARMAC_LOBBY_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        Picture p = Picture::load(file);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        return p;
    }
    // Pixels near the slot cameras' background colour (#1A2A44), and far from it.
    static int background(const Picture& p, const Box& b) {
        return p.count(b.x0, b.y0, b.x1, b.y1, [](const unsigned char* c) { return distance(c) < 24; });
    }
    static int drawn(const Picture& p, const Box& b) {
        return p.count(b.x0, b.y0, b.x1, b.y1, [](const unsigned char* c) { return distance(c) > 60; });
    }
    static int distance(const unsigned char* c) {
        return std::abs(c[0] - 0x1A) + std::abs(c[1] - 0x2A) + std::abs(c[2] - 0x44);
    }
};

TEST_F(LobbyPicture, TheFourPanelsAndTheCarsOfARoom) {
    const Picture login = shoot("lobby_login");
    EXPECT_GT(login.average(kLoginButton.x0 + 4, kLoginButton.y0 + 4, kLoginButton.x0 + 40, kLoginButton.y1 - 4).x, 180)
        << "LOG IN is focused";

    // A nickname the service refuses: the login panel says why, below the button.
    lobby()->PlayerNameInput->text = "Zo\xC3\xAB";
    lobby()->OnLoginButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->txtLoginMessage->object().activeSelf(); }));
    const Picture refused = shoot("lobby_login_refused");
    EXPECT_GT(refused.count(60, 410, 420, 500, [](const unsigned char* c) { return c[0] > 200 && c[1] < 190 && c[2] < 180; }),
              150)
        << "the message in its red";

    TestClient& anna = loop.connect("Anna");
    TestClient& ben = loop.connect("Ben");
    ASSERT_TRUE(loop.enter(anna, "Room Anna", true, 4));
    ASSERT_TRUE(loop.enter(ben, "Room Ben", true, 3));
    logIn("Gamer");
    const Picture selection = shoot("lobby_selection");
    EXPECT_GT(selection.average(kCreateButton.x0 + 4, kCreateButton.y0 + 4, kCreateButton.x0 + 40, kCreateButton.y1 - 4).x,
              180)
        << "CREATE ROOM is focused";

    lobby()->OnRoomListButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->roomListEntries.size() == 2; }));
    const Picture rooms = shoot("lobby_rooms");
    EXPECT_GT(rooms.white(470, 80, 1250, 220), 300) << "the two lines' texts";

    // Into Anna's room; Ben leaves his own and joins, with his third car.
    ben.net.leaveRoom();
    ASSERT_TRUE(loop.until([&] { return !ben.net.inRoom(); }));
    lobby()->roomListEntries.at("Room Anna")->get<RoomListEntry_KVR_Custom>()->JoinRoomButton->press();
    ASSERT_TRUE(until([&] { return game().inRoom() && lobby()->InsideRoomPanel->activeSelf(); }));
    lobby()->OnLeaveGameButtonClicked();
    ASSERT_TRUE(until([&] { return lobby()->SelectionPanel->activeSelf(); }));
    lobby()->OnCreateRoomButtonClicked();
    ASSERT_TRUE(until([&] { return game().inRoom() && lobby()->InsideRoomPanel->activeSelf(); }));
    ben.net.joinRoom(game().roomName());
    ASSERT_TRUE(until([&] { return lobby()->playerActorNumbList.size() == 2; }));
    ben.net.setLocalPlayerProperties({{"SelectedCar", 2}, {"IsPlayerReady", true}});
    ben.net.rpc(kPanelView, "RPCLoadNewCar", net::CallTarget::All, {ben.net.localActor(), 2});
    ASSERT_TRUE(until([&] { return carOnPivot(2) == "Hornet"; }));
    const Picture room = shoot("lobby_room");
    for (int line = 0; line < 2; ++line) {
        EXPECT_GT(background(room, carPicture(line)), 1500) << "line " << line << " shows its camera's picture";
        EXPECT_GT(drawn(room, carPicture(line)), 800) << "line " << line << " shows a car";
    }
    EXPECT_EQ(background(room, carPicture(2)), 0) << "no third line";
}

}  // namespace
}  // namespace tarmac::test
