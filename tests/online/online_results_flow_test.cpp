// The online result page through the race manager's calls: one game (the master) with raw
// room clients as the other players on a loopback server. The finishes cross the line, the
// master's page takes its steps by the keyboard, and what the other clients hear is read
// from their calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/car_path_follow.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/online_result_rows.hpp"
#include "online_race_world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "race/lap_counter.hpp"

namespace tarmac {
namespace {

using online_results_test::Row;
using online_results_test::rowsOf;
using test::OnlineRaceWorld;
using test::TestClient;

ResultPageOnlineMulti_KVR* pageOf(OnlineRaceWorld& race) {
    auto found = race.world.scene().find("ResultMultiObjRef");
    return found ? found->get<ResultPageOnlineMulti_KVR>() : nullptr;
}

std::string selectedName(OnlineRaceWorld& race) {
    const auto* page = pageOf(race);
    const SceneObject* s = page && page->eventSystem ? page->eventSystem->currentSelectedGameObject() : nullptr;
    return s ? s->name() : "<nothing>";
}

// The calls named `name` a raw client heard, each as its text arguments joined by spaces.
std::vector<std::string> heard(const TestClient& c, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& call : c.all<net::event::Call>()) {
        if (call.name != name) continue;
        std::string line;
        for (const auto& a : call.arguments)
            if (const auto* text = a.get<std::string>()) line += (line.empty() ? "" : " ") + *text;
        out.push_back(line);
    }
    return out;
}

// Every player of the room has loaded the scene, the countdown ran out and each raw client
// made its car where its grid slot is: the race is handed to the race session.
void waitForTheGrid(OnlineRaceWorld& race, const std::vector<TestClient*>& others) {
    for (TestClient* c : others) OnlineRaceWorld::publishLoaded(*c);
    const std::size_t countdowns = others.front()->all<net::event::CountdownExpired>().size();
    ASSERT_TRUE(race.until([&] { return others.front()->all<net::event::CountdownExpired>().size() > countdowns; }));
    for (TestClient* c : others) race.makeCar(*c, race.client().playerNumber(c->net.localActor()));
    ASSERT_TRUE(race.until([&] { return race.gameManager() && race.gameManager()->b_initDone; }))
        << race.world.errors();
    auto line = race.world.scene().find("StartLine_lapCounter");
    ASSERT_TRUE(line);
    ASSERT_TRUE(race.until([&] { return line->get<LapCounter>()->initDone; }));
}

// The cars of these grid slots cross the line after their last lap, in this order, a second
// apart from one minute on.
void finishInOrder(OnlineRaceWorld& race, const std::vector<int>& slots) {
    auto* lapCounter = race.world.scene().find("StartLine_lapCounter")->get<LapCounter>();
    const auto& list = race.gameManager()->list_Cars;
    float time = 60;
    for (int slot : slots) {
        CarController& car = *list[static_cast<std::size_t>(slot)];
        car.get<CarPathFollow>()->iLapCounter = lapCounter->lapNumber + 1;
        lapCounter->Timer = time++;
        lapCounter->OnTriggerEnter(*car.object().getInChildren<Collider>());
    }
}

// The game (Anna, the master) and Ben in a room, racing on `track`; no CPU cars.
struct TwoPlayers {
    explicit TwoPlayers(std::vector<int> scoreTable) : race(std::move(scoreTable), /*maxCPU=*/0) {}

    void start() {
        race.roster().inventoryOnlineTracks = race.world.templates().find("OnlineTracks")->get<inventoryOnlineTracks>();
        race.login("Anna");
        race.createRoom();
        ben = &race.join("Ben");
        race.loadTrack("Speedway");
        ASSERT_NO_FATAL_FAILURE(waitForTheGrid(race, {ben}));
    }
    // Anna then Ben finish; the master's page offers the total score.
    void annaThenBenFinish() {
        const std::size_t before = heard(*ben, "DisplayScoreMultiOnline").size();
        finishInOrder(race, {slot(race.client().localActor()), slot(ben->net.localActor())});
        ASSERT_TRUE(race.until([&] { return heard(*ben, "DisplayScoreMultiOnline").size() == before + 2; }));
        ASSERT_TRUE(race.until([&] { return selectedName(race) == "btnScore"; })) << race.logSince();
    }
    int slot(int actor) { return race.client().playerNumber(actor); }
    // Enter on the focused button, then frames until the room has answered.
    void enter() {
        race.world.scripted().tap(KeyCode::Return);
        race.world.frames(2);
    }

    OnlineRaceWorld race;
    TestClient* ben = nullptr;
};

TEST(OnlineResults, TwoRacesOfTheSameTwoPlayersTotalTwentyAndTwelveListedInThatOrderOnEveryClient) {
    TwoPlayers room({10, 6});
    ASSERT_NO_FATAL_FAILURE(room.start());
    OnlineRaceWorld& race = room.race;

    // The first race: the rows as they are announced.
    ASSERT_NO_FATAL_FAILURE(room.annaThenBenFinish());
    EXPECT_EQ(race.world.scene().name(), "Speedway");
    EXPECT_EQ(rowsOf(*pageOf(race)),
              (std::vector<Row>{{"1", "Anna", "01:00:000", "10"}, {"2", "Ben", "01:01:000", "6"}}));
    room.enter();  // total score
    ASSERT_TRUE(race.until([&] { return heard(*room.ben, "RPCDisplayOnlineTotalScore").size() == 2; }));
    ASSERT_EQ(selectedName(race), "btnAccessNewTrack");
    room.enter();  // the next-track choice, Ben watching
    ASSERT_TRUE(race.until([&] { return !heard(*room.ben, "RPCTrackSelectionAllClientExceptMaster").empty(); }));
    ASSERT_EQ(selectedName(race), "btnNextTrack");
    room.enter();  // the next track: Hairpins
    ASSERT_TRUE(race.until([&] { return race.manager()->currentSelectedTrack == 1; }));
    pageOf(race)->btnRestart->press();  // the new race
    // Ben's game leaves the track, as every client's does on the new race.
    ASSERT_TRUE(race.until([&] { return !heard(*room.ben, "RPCNewTrack").empty(); }));
    room.ben->net.setLocalPlayerProperties({{"PlayerLoadedLevel", false}});
    ASSERT_TRUE(race.until([&] { return race.world.scene().name() == "Hairpins" && race.manager(); }))
        << race.logSince();

    // The second race on the next track: a new page, the same finish order.
    ASSERT_NO_FATAL_FAILURE(waitForTheGrid(race, {room.ben}));
    ASSERT_TRUE(rowsOf(*pageOf(race)).empty());
    const std::size_t totalsBefore = heard(*room.ben, "RPCDisplayOnlineTotalScore").size();
    ASSERT_NO_FATAL_FAILURE(room.annaThenBenFinish());
    room.enter();
    ASSERT_TRUE(race.until([&] { return heard(*room.ben, "RPCDisplayOnlineTotalScore").size() == totalsBefore + 2; }));
    ASSERT_TRUE(race.until([&] { return rowsOf(*pageOf(race)).size() == 2 && rowsOf(*pageOf(race))[0].time.empty(); }));
    EXPECT_EQ(rowsOf(*pageOf(race)), (std::vector<Row>{{"1", "Anna", "", "20"}, {"2", "Ben", "", "12"}}));
    const auto totals = heard(*room.ben, "RPCDisplayOnlineTotalScore");
    EXPECT_EQ(std::vector<std::string>(totals.end() - 2, totals.end()), (std::vector<std::string>{"Anna 20", "Ben 12"}))
        << "Ben hears the same totals in the same order";
    EXPECT_EQ(race.world.errors(), "");
}

TEST(OnlineResults, EqualTotalsAreListedInTheReverseOfTheRosterOrder) {
    TwoPlayers room({6, 6});
    ASSERT_NO_FATAL_FAILURE(room.start());
    ASSERT_NO_FATAL_FAILURE(room.annaThenBenFinish());
    ASSERT_EQ(room.race.roster()._Players.at(0)._NickName, "Anna") << "Anna scored first";
    room.enter();
    ASSERT_TRUE(room.race.until([&] { return heard(*room.ben, "RPCDisplayOnlineTotalScore").size() == 2; }));
    EXPECT_EQ(heard(*room.ben, "RPCDisplayOnlineTotalScore"), (std::vector<std::string>{"Ben 6", "Anna 6"}));
    ASSERT_TRUE(room.race.until([&] { return rowsOf(*pageOf(room.race)).size() == 2; }));
    EXPECT_EQ(rowsOf(*pageOf(room.race)), (std::vector<Row>{{"1", "Ben", "", "6"}, {"2", "Anna", "", "6"}}));
}

TEST(OnlineResults, TheLeaveButtonOfTheTotalsTakesThePlayerBackToTheLobby) {
    TwoPlayers room({10, 6});
    ASSERT_NO_FATAL_FAILURE(room.start());
    ASSERT_NO_FATAL_FAILURE(room.annaThenBenFinish());
    room.enter();
    ASSERT_TRUE(room.race.until([&] { return pageOf(room.race)->btnLeaveGame->object().activeInHierarchy(); }));
    pageOf(room.race)->btnLeaveGame->press();
    ASSERT_TRUE(room.race.until([&] { return room.race.world.scene().name() == "KVR_Lobby"; })) << room.race.logSince();
    EXPECT_EQ(room.race.client().state(), net::ConnectionState::Disconnected);
}

TEST(OnlineResults, TheMastersPageDoesNotWaitForAPlayerWhoLeftTheRace) {
    OnlineRaceWorld race({10, 8, 6}, /*maxCPU=*/0);
    race.login("Anna");
    race.createRoom();
    TestClient& ben = race.join("Ben");
    TestClient& cy = race.join("Cy");
    race.loadTrack("Speedway");
    ASSERT_NO_FATAL_FAILURE(waitForTheGrid(race, {&ben, &cy}));
    finishInOrder(race, {race.client().playerNumber(ben.net.localActor()),
                         race.client().playerNumber(race.client().localActor())});
    ASSERT_TRUE(race.until([&] { return rowsOf(*pageOf(race)).size() == 2; }));
    race.world.frames(5);
    EXPECT_FALSE(pageOf(race)->btnScore->object().activeSelf()) << "Cy is still racing";

    race.loopback.drop(cy);
    ASSERT_TRUE(race.until([&] { return race.manager()->tmpCarNickNameList.size() == 2; })) << race.logSince();
    ASSERT_TRUE(race.until([&] { return pageOf(race)->btnScore->object().activeSelf(); }));
    EXPECT_EQ(selectedName(race), "btnScore");
    EXPECT_EQ(rowsOf(*pageOf(race)),
              (std::vector<Row>{{"1", "Ben", "01:00:000", "10"}, {"2", "Anna", "01:01:000", "8"}}));
}

}  // namespace
}  // namespace tarmac
