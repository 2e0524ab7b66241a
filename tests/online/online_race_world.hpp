#pragma once
// One game in a track scene of an online race, with raw room clients on a loopback server as
// the other players. The game is on its own content; its networked cars are copies of the
// shipped ones with the child "Tessel" that carries their network view, and its roster (made
// in the start scene, so that it survives the track's load as it survives the lobby's) lists
// those cars for every grid slot.
//
//   OnlineRaceWorld race;
//   race.login("Anna");
//   race.createRoom();
//   test::TestClient& ben = race.join("Ben");
//   race.loadTrack("Speedway");          // the master's level load for the room
//   race.publishLoaded(ben);
//   ben.net.instantiate(kNetCar, ...);   // Ben's car, as his own game would make it
//   race.until([&] { return race.gameManager()->b_initDone; });
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_components.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"
#include "server/loopback.hpp"
#include "support/game_world.hpp"

namespace tarmac::test {

// The networked car every slot offers.
inline constexpr const char* kNetCar = "NetFalcon";

class OnlineRaceWorld {
public:
    explicit OnlineRaceWorld(std::vector<int> scoreTable = {10, 8, 6, 4}, int maxCPU = 4, bool headless = true)
        : world({.seed = 7, .headless = headless, .components = app::registerGameComponents}) {
        world.templates().addDocument(nlohmann::json::parse(R"({"object": {"instance": "Falcon", "name": "NetFalcon",
            "children": [{"name": "Tessel", "components": [{"type": "NetworkView"}]}]}})"),
                                      "test NetFalcon", kNetCar);
        nlohmann::json slots = nlohmann::json::array();
        for (int i = 0; i < 4; ++i) slots.push_back({{"Cars", {{{"template", kNetCar}}}}});
        world.templates().addDocument({{"object", {{"name", "NetInventoryCar"},
                                                   {"components", {{{"type", "InventoryCar"},
                                                                    {"fields", {{"inventoryItem", slots}}}}}}}}},
                                      "test NetInventoryCar", "NetInventoryCar");
        nlohmann::json roster = {{"object",
                                  {{"name", "TestRoster"},
                                   {"components",
                                    {{{"type", "carListQXN_KVR"},
                                      {"fields",
                                       {{"inventoryCar", {{"template", "NetInventoryCar"}}},
                                        {"inventoryOnlineTracks", {{"template", "OnlineTracks"}}},
                                        {"scoreTable", scoreTable},
                                        {"maxPlayerByRoom", 4},
                                        {"maxCPU", maxCPU}}}}}}}}};
        world.templates().addDocument(roster, "test roster", "TestRoster");
        world.store().setString(keys::WhichGameMode, keys::mode::OnlineMultiPlayer);
        world.scene().instantiate(*world.templates().find("TestRoster"));
        session().setServerAddress(loopback.address());
        session().client().setAutomaticallySyncScene(true);
        // The room's start after every player has loaded: short, so that tests run quickly.
        session().client().setCountdownSeconds(0.2);
    }

    net::NetSession& session() { return *world.engine.service<net::NetSession>(); }
    net::NetClient& client() { return session().client(); }
    carListQXN_KVR& roster() { return *carListQXN_KVR::instance; }
    GameManager_KVR_Tessel* manager() { return GameManager_KVR_Tessel::Instance.get(); }
    Game_Manager* gameManager() {
        auto object = world.scene().find("Game_Manager");
        return object ? object->get<Game_Manager>() : nullptr;
    }

    // The game's log lines from `from` on, for failure messages.
    std::string logSince(std::size_t from = 0) const {
        std::string text;
        std::size_t i = 0;
        for (const auto& line : world.engine.log().lines())
            if (i++ >= from) text += line.text + "\n";
        return text;
    }

    // Steps the game a frame at a time, servicing the server and the raw clients, until
    // `condition` holds (false after 15 s of real time).
    bool until(const std::function<bool()>& condition) {
        return loopback.until(
            [&] {
                world.frames(1);
                return condition();
            },
            std::chrono::seconds(15));
    }

    void login(const std::string& nickname) {
        roster().playerNameThisComputer = nickname;
        ASSERT_TRUE(session().connect(nickname));
        ASSERT_TRUE(until([&] { return client().state() == net::ConnectionState::Connected; }));
    }
    void createRoom() {
        client().createRoom("Room 1000");
        ASSERT_TRUE(until([&] { return client().inRoom(); }));
    }
    void joinRoom() {
        client().joinRoom("Room 1000");
        ASSERT_TRUE(until([&] { return client().inRoom(); }));
    }
    // A raw client joins the game's room.
    TestClient& join(const std::string& nickname) {
        TestClient& c = loopback.connect(nickname);
        c.net.setCountdownSeconds(client().countdownSeconds());
        c.net.joinRoom("Room 1000");
        EXPECT_TRUE(until([&] { return c.net.inRoom(); }));
        return c;
    }
    // The master loads the track for the room (the game, when it is the master).
    void loadTrack(const std::string& track) {
        session().loadLevel(track);
        ASSERT_TRUE(until([&] { return world.scene().name() == track && manager() != nullptr; }));
    }
    static void publishLoaded(TestClient& c) { c.net.setLocalPlayerProperties({{"PlayerLoadedLevel", true}}); }
    // A raw client's car at its grid slot, as its own game makes it once the countdown ran out.
    Ref<SceneObject> startPosition(int slot) { return world.scene().find("Start_Position_0" + std::to_string(slot + 1)); }
    void makeCar(TestClient& c, int slot) {
        auto start = startPosition(slot);
        ASSERT_TRUE(start);
        c.net.instantiate(kNetCar, start->transform().position(), start->transform().rotation());
    }
    // The CPU cars and human cars of the scene, by object name.
    std::vector<std::string> carNames(bool cpu) {
        std::vector<std::string> names;
        if (!manager()) return names;
        for (const auto& car : cpu ? manager()->tmpCarAIList : manager()->tmpCarList)
            if (car) names.push_back(car->object().name());
        std::sort(names.begin(), names.end());
        return names;
    }

    Loopback loopback;
    GameWorld world;
};

}  // namespace tarmac::test
