#pragma once
// One game on the lobby scene and raw service clients playing the other players, all on one
// loopback server pumped by the test's thread. The game's lobby is driven through its
// buttons' operations; the raw clients do by hand what another player's lobby would do.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/game_components.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/lobby_main_panel_kvr_custom.hpp"
#include "online/player_list_entry_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/render/camera.hpp"
#include "server/loopback.hpp"
#include "support/game_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {

class LobbyTest : public ::testing::Test {
public:
    explicit LobbyTest(bool headless = true)
        : world{{.seed = 3, .step = 1.0 / 60.0, .headless = headless, .components = app::registerGameComponents}} {}


protected:
    static constexpr std::uint32_t kPanelView = 1;

    void SetUp() override {
        session().setServerAddress(loop.address());
        ASSERT_TRUE(world.engine.loadSceneNow("KVR_Lobby")) << world.errors();
        world.frames(2);
        ASSERT_NE(lobby(), nullptr);
    }

    net::NetSession& session() const { return *world.engine.service<net::NetSession>(); }
    net::NetClient& game() const { return session().client(); }
    LobbyMainPanel_KVR_Custom* lobby() const {
        const Ref<SceneObject> panel = world.scene().find("MainPanel");
        return panel ? panel->get<LobbyMainPanel_KVR_Custom>() : nullptr;
    }
    carListQXN_KVR& roster() const { return *carListQXN_KVR::instance; }

    // One frame of the game and one round of the server and the raw clients, until `done`.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end) {
            loop.pump();
            world.frames(1);
            if (done()) return true;
        }
        return done();
    }
    // Runs a few rounds so that what should not arrive has had its chance to.
    void settle() {
        for (int i = 0; i < 30; ++i) {
            loop.pump();
            world.frames(1);
        }
    }

    // The game logs in with `nickname` and is on the selection panel.
    void logIn(const std::string& nickname = "Gamer") {
        lobby()->PlayerNameInput->text = nickname;
        lobby()->OnLoginButtonClicked();
        ASSERT_TRUE(until([&] { return lobby()->SelectionPanel->activeSelf(); })) << "not connected";
    }
    // The game creates a room (it is its master) and shows it.
    void createRoom() {
        logIn();
        lobby()->OnCreateRoomButtonClicked();
        ASSERT_TRUE(until([&] { return game().inRoom() && lobby()->InsideRoomPanel->activeSelf(); }));
    }
    // A raw client in the game's room, once the game shows its line.
    TestClient& join(const std::string& nickname) {
        TestClient& c = loop.connect(nickname);
        c.net.joinRoom(game().roomName());
        EXPECT_TRUE(until([&] { return c.net.inRoom() && lineOf(c.net.localActor()) != nullptr; }));
        return c;
    }
    // A raw client that creates a room, and the game joining it from the room list.
    TestClient& hostElsewhere(const std::string& nickname, const std::string& room) {
        TestClient& c = loop.connect(nickname);
        EXPECT_TRUE(loop.enter(c, room, true));
        logIn();
        game().joinRoom(room);
        EXPECT_TRUE(until([&] { return game().inRoom() && lobby()->InsideRoomPanel->activeSelf(); }));
        return c;
    }

    PlayerListEntry_KVR_Custom* lineOf(int actor) const {
        if (!lobby()->playerListEntries) return nullptr;
        const auto it = lobby()->playerListEntries->find(actor);
        return it == lobby()->playerListEntries->end() || !it->second
                   ? nullptr
                   : it->second->get<PlayerListEntry_KVR_Custom>();
    }
    // The name of the car standing on "Pivot_Car" + n, or "" when it holds none.
    std::string carOnPivot(int n) const {
        const Ref<SceneObject> pivot = world.scene().find("Pivot_Car" + std::to_string(n));
        if (!pivot || pivot->children().empty()) return "";
        const SceneObject& holder = *pivot->children().front();
        if (holder.destroyPending()) return "";
        // The car hangs from its selection pivot, or stands on the display point itself.
        for (const auto& child : holder.children())
            if (child->get<CarController>()) return child->name();
        return holder.name();
    }
    int cameraTexture(int n) const {
        const Ref<SceneObject> cam = world.scene().find("Cam_Car_" + std::to_string(n));
        const auto* camera = cam ? cam->get<render::Camera>() : nullptr;
        return camera ? camera->targetTexture : -2;
    }
    // Calls a raw client received on the lobby's view, by name.
    static std::vector<net::event::Call> calls(const TestClient& c, const std::string& name) {
        std::vector<net::event::Call> out;
        for (const auto& call : c.all<net::event::Call>())
            if (call.view == kPanelView && call.name == name) out.push_back(call);
        return out;
    }

    Loopback loop;
    GameWorld world;
};

}  // namespace tarmac::test
