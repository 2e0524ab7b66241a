// The online race manager in a track scene: one game with raw room clients as the other
// players on a loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "frontend/menu_manager.hpp"
#include "online/inventory_online_tracks.hpp"
#include "online/kvr_tessel_countdown.hpp"
#include "online/online_result_kvr.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "online_race_world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "race/countdown.hpp"
#include "race/lap_counter.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {
namespace {

using test::OnlineRaceWorld;
using test::TestClient;

// The game (Anna) is the master, Ben a raw client: the race runs until every car is handed
// to the race session.
void startTwoPlayerRace(OnlineRaceWorld& race, TestClient*& ben) {
    // The order matters: the game creates the room before Ben joins, which makes it the master.
    // Ben has no game behind him, so the test does by hand what his game would do: report the
    // track as loaded, wait for the countdown to expire, then make his car. Without his report or
    // his car the race would wait on him.
    race.login("Anna");
    race.createRoom();
    // The client comes back through a parameter because gtest's ASSERT macros work only in
    // functions that return void.
    ben = &race.join("Ben");
    race.loadTrack("Speedway");
    OnlineRaceWorld::publishLoaded(*ben);
    ASSERT_TRUE(race.until([&] { return ben->got<net::event::CountdownExpired>(); }));
    // playerNumber counts from 0 while cars are named from 1: Ben, second in the room, gives 1
    // here and his car is named "2".
    race.makeCar(*ben, race.client().playerNumber(ben->net.localActor()));
    // The manager is tested for null first, so the wait can begin before there is one to ask.
    ASSERT_TRUE(race.until([&] { return race.gameManager() && race.gameManager()->b_initDone; }))
        << race.world.errors();
}

// Empty slots are kept as "-" rather than skipped, so a name's place in the result is its grid
// index: three cars on a grid of four read "1", "2", "3", "-".
std::vector<std::string> listNames(const Game_Manager& gm) {
    std::vector<std::string> names;
    for (const auto& car : gm.list_Cars) names.push_back(car ? car->object().name() : "-");
    return names;
}

// The expected result for one maxCPU value with two humans on a grid of four. The slots left over
// limit the CPU cars as well: a maxCPU of 4 still gives two of them, "3" and "4".
struct CpuSlotsCase {
    int maxCPU;
    std::vector<std::string> cpuNames;
    std::vector<std::string> grid;  // list_Cars by index, "-" for an empty slot
};

// gtest finds this by argument-dependent lookup and prints it for a failing case in place of the
// struct's raw bytes, so it has to stay in the struct's own namespace.
void PrintTo(const CpuSlotsCase& c, std::ostream* out) { *out << "maxCPU " << c.maxCPU; }

class CpuSlots : public ::testing::TestWithParam<CpuSlotsCase> {};

TEST_P(CpuSlots, TheMasterFillsTheSlotsAfterTheHumansWithCpuCarsNamedBySlot) {
    const CpuSlotsCase& c = GetParam();
    OnlineRaceWorld race({10, 8, 6, 4}, c.maxCPU);
    TestClient* ben = nullptr;
    // A failed ASSERT inside the helper only returns from the helper. This wrapper ends the test
    // as well, before ben could be used while still null.
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));

    // The flag picks the kind of car: true lists the CPU cars, false the players' cars.
    EXPECT_EQ(race.carNames(true), c.cpuNames);
    EXPECT_EQ(race.carNames(false), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(listNames(*race.gameManager()), c.grid);
    for (const auto& cpu : race.manager()->tmpCarAIList) {
        EXPECT_TRUE(cpu->get<CarAI>()->enabled()) << cpu->object().name();
        EXPECT_EQ(std::to_string(cpu->playerNumber), cpu->object().name());
        EXPECT_TRUE(cpu->onlineNoFakeRotation);
    }
    // The roster counts humans and CPU cars together: 2 + 2 = 4 in the first case, 2 + 1 = 3 in
    // the second.
    EXPECT_EQ(race.roster().HowManyCarsInCurrentRace, static_cast<int>(2 + c.cpuNames.size()));
    // The other client hears of every CPU car, by its network view and name.
    std::vector<std::string> announced;
    // The result of the wait is not checked here. After a timeout the comparison below fails and
    // prints the names that did arrive. The list is emptied on each pass because all() hands back
    // the earlier calls too.
    race.until([&] {
        announced.clear();
        for (const auto& call : ben->all<net::event::Call>())
            if (call.name == "carUsingAI") announced.push_back(*call.arguments.at(1).get<std::string>());
        return announced.size() >= c.cpuNames.size();
    });
    // Only the set of names matters, not the order in which the cars were announced.
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, c.cpuNames);
    EXPECT_EQ(race.world.errors(), "");
}

// The first case has more CPU cars allowed than free slots, the second has fewer, which leaves the
// fourth slot empty.
INSTANTIATE_TEST_SUITE_P(OnlineRace, CpuSlots,
                         ::testing::Values(CpuSlotsCase{4, {"3", "4"}, {"1", "2", "3", "4"}},
                                           CpuSlotsCase{1, {"3"}, {"1", "2", "3", "-"}}));

// Points follow the place at the line, and a CPU car uses up a place without scoring. With the
// table 10, 8, 6 the CPU car is second, so the 8 goes to nobody and Ben, third, gets 6.
TEST(OnlineRace, FinishesAreAnnouncedInTheMastersOrderWithThePointsOfTheTable) {
    OnlineRaceWorld race({10, 8, 6});
    TestClient* ben = nullptr;
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));
    auto line = race.world.scene().find("StartLine_lapCounter");
    auto* lapCounter = line->get<LapCounter>();
    // The crossings below call the lap counter directly, so it must have finished its own setup
    // first.
    ASSERT_TRUE(race.until([&] { return lapCounter->initDone; }));

    // Anna's car, then a CPU car, then Ben's cross the line after the last lap.
    const auto& list = race.gameManager()->list_Cars;
    // These are grid indexes in crossing order: Anna, the CPU car "3", then Ben. The times are 60,
    // 62 and 61 seconds, out of step with that order on purpose: a ranking by time would put Ben
    // second.
    for (int slot : {0, 2, 1}) {
        CarController& car = *list[static_cast<std::size_t>(slot)];
        // A lap count past the last lap makes the next crossing a finish, so no car has to be
        // driven round the track.
        car.get<CarPathFollow>()->iLapCounter = lapCounter->lapNumber + 1;
        // The timer is in seconds and the announcement in whole milliseconds: slot 2 gives 62.0
        // here and "62000" in the row.
        lapCounter->Timer = 60.0f + static_cast<float>(slot);
        lapCounter->OnTriggerEnter(*car.object().getInChildren<Collider>());
    }
    ASSERT_TRUE(race.until([&] {
        int rows = 0;
        // The comparison is a bool added as 0 or 1, so rows counts the matching calls.
        for (const auto& call : ben->all<net::event::Call>()) rows += call.name == "DisplayScoreMultiOnline";
        return rows == 3;
    })) << race.logSince();
    std::vector<std::string> rows;
    // The rows keep their order of arrival at Ben's client, which is what the expected list
    // checks.
    for (const auto& call : ben->all<net::event::Call>())
        if (call.name == "DisplayScoreMultiOnline")
            rows.push_back(*call.arguments[0].get<std::string>() + " " + *call.arguments[1].get<std::string>() + " [" +
                           *call.arguments[2].get<std::string>() + "]");
    EXPECT_EQ(rows, (std::vector<std::string>{"Anna 60000 [10]", "CPU 62000 [ ]", "Ben 61000 [6]"}));
    // Ben having the three rows does not mean this game has handled its own copies of the calls,
    // so its count is waited for separately.
    ASSERT_TRUE(race.until([&] { return race.manager()->HowManyCarFinishTheRace == 3; }));
    // The roster's players are the humans alone; the CPU car's finish adds no entry.
    ASSERT_EQ(race.roster()._Players.size(), 2u);
    EXPECT_EQ(race.roster()._Players[0]._NickName, "Anna");
    EXPECT_EQ(race.roster()._Players[0]._Score, 10);
    EXPECT_EQ(race.roster()._Players[1]._NickName, "Ben");
    EXPECT_EQ(race.roster()._Players[1]._Score, 6);
    // One flag for each human car, both set now that Anna and Ben have finished.
    EXPECT_EQ(race.manager()->tmpCarRaceEndedList, (std::vector<bool>{true, true}));
    // Every client's result page lists the announcements, the times as minutes, seconds and
    // milliseconds.
    ASSERT_TRUE(race.manager()->resultMultiObjRef);
    // The same three rows as they reach the page, with the milliseconds turned into text: 61000
    // becomes 01:01:000.
    std::vector<std::string> shown;
    for (const auto& row : race.manager()->resultMultiObjRef->_OnlineResultList)
        shown.push_back(row->txtName->text + " " + row->txtTime->text + " [" + row->txtPoints->text + "]");
    EXPECT_EQ(shown, (std::vector<std::string>{"Anna 01:00:000 [10]", "CPU 01:02:000 [ ]", "Ben 01:01:000 [6]"}));
    EXPECT_EQ(race.world.store().getInt(keys::CurrentScore), 61000) << "the last finish this client saw";
}

// The cases sit at the edges of each part: 90005 ms is 1 min 30 s and 5 ms, padded to 005; 59999
// is the last value before the minute turns; 600500 needs two digits for the minutes.
TEST(OnlineRace, FinishTimesReadAsMinutesSecondsAndMilliseconds) {
    const std::pair<const char*, const char*> cases[] = {{"90005", "01:30:005"},
                                                         {"5", "00:00:005"},
                                                         {"0", "00:00:000"},
                                                         {"59999", "00:59:999"},
                                                         {"600500", "10:00:500"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(GameManager_KVR_Tessel::F_Timer(ms), text) << ms;
}

// The game (Ben) joins Mia's room; Mia, a raw client, is the master and loads the track.
void joinMiasRace(OnlineRaceWorld& race, TestClient*& mia) {
    // Mia creates the room and is seen inside it before the game joins, so that she is the master
    // and the game an ordinary client. This is the reverse of startTwoPlayerRace.
    mia = &race.loopback.connect("Mia");
    // Mia's client takes the game's countdown length, so both sides count the same number of
    // seconds.
    mia->net.setCountdownSeconds(race.client().countdownSeconds());
    mia->net.createRoom("Room 1000");
    ASSERT_TRUE(race.until([&] { return mia->net.inRoom(); }));
    race.login("Ben");
    race.joinRoom();
    mia->net.loadLevel("Speedway");
    // The scene's name alone is not enough: the callers use the race manager at once, so the wait
    // also needs it to exist.
    ASSERT_TRUE(race.until([&] { return race.world.scene().name() == "Speedway" && race.manager(); }));
    // Mia's game would set the start time once it saw every player loaded.
    ASSERT_TRUE(race.until([&] {
        // The lookup goes through Mia's client on purpose: it shows that Ben's property has
        // reached her, not merely that his game has set it. The player pointer is null while she
        // does not know him.
        const net::Player* ben = mia->net.player(race.client().localActor());
        // Without a player the iterator is a default one that must not be compared; the return
        // tests ben first and stops there.
        const auto at = ben ? ben->properties.find("PlayerLoadedLevel") : net::Properties::const_iterator{};
        return ben && at != ben->properties.end() && at->second == net::Value(true);
    }));
    mia->net.setRoomProperties({{net::kStartTimeKey, static_cast<float>(mia->net.time())}});
}

TEST(OnlineRace, ALateClientShowsNothingUntilTheStartTimeArrivesThenJoinsTheCountPartWay) {
    OnlineRaceWorld race;
    TestClient* mia = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinMiasRace(race, mia));
    race.makeCar(*mia, race.client().playerNumber(mia->net.localActor()));
    // The grid is complete here though no InitStartTime call has come, so the cars being ready and
    // the count being allowed to run are two separate conditions.
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; })) << race.world.errors();

    auto* countdown = race.gameManager()->countdown.get();
    auto* keeper = race.world.scene().find("GM_Tessel")->get<KVRTesselCountdown>();
    auto* lapCounter = race.world.scene().find("StartLine_lapCounter")->get<LapCounter>();
    // The countdown must already be active, or the empty text below would only mean that it had
    // not begun.
    ASSERT_TRUE(countdown->b_ActivateCountdown);
    race.world.frames(30);
    // While no start time is known the keeper answers "100", a value that must not reach the
    // countdown's text.
    EXPECT_EQ(keeper->returnTesselCountdown(), "100");
    EXPECT_EQ(countdown->txt_Countdown->text, "") << "nothing is shown before the start time";
    EXPECT_FALSE(lapCounter->startTimer) << "the race cannot start before the start time";

    // Mia's countdown began two seconds ago: two of the four seconds are left.
    mia->net.rpc(2, "InitStartTime", net::CallTarget::All, {static_cast<float>(mia->net.time() - 2.0)});
    ASSERT_TRUE(race.until([&] { return keeper->b_InitStartTime; }));
    // One frame is enough for the text to follow the new start time. A long wait here could let
    // the count move on from "2".
    race.world.frames(1);
    EXPECT_EQ(countdown->txt_Countdown->text, "2");
    EXPECT_FALSE(lapCounter->startTimer);
    // The timer, the "GO!" text and the release of the cars are checked at the same moment, since
    // a late client must get all three together.
    ASSERT_TRUE(race.until([&] { return lapCounter->startTimer; }));
    EXPECT_EQ(countdown->txt_Countdown->text, "GO!");
    for (const auto& car : race.gameManager()->list_Cars)
        if (car) {
            EXPECT_FALSE(car->b_CountdownActivate) << car->object().name();
        }
}

// One call to be made first by Ben, then by the master. The target matters in the second round,
// because a call to Others does not come back to its sender and so cannot show its effect in this
// game.
struct MasterOnlyCase {
    const char* name;
    net::Arguments arguments;
    net::CallTarget target;
    // What the call does when the master makes it; nullptr when only the log tells.
    std::function<bool(OnlineRaceWorld&)> acted;
};

// Each call is first sent by Ben, who is not the master, and must leave only a log line. The
// master then repeats those whose effect can be seen here, which proves that the checks would have
// noticed an effect.
TEST(OnlineRace, AnnouncementsOnlyTheMasterMayMakeAreIgnoredFromAnyoneElse) {
    OnlineRaceWorld race;
    race.login("Anna");
    race.createRoom();
    TestClient& ben = race.join("Ben");
    race.loadTrack("Speedway");
    auto* keeper = race.world.scene().find("GM_Tessel")->get<KVRTesselCountdown>();
    // RPCNewTrack shows itself by setting the local player's PlayerLoadedLevel to false. A missing
    // property counts as not acted on, and so does true.
    auto loaded = [](OnlineRaceWorld& r) {
        const auto& props = r.client().localPlayer()->properties;
        const auto at = props.find("PlayerLoadedLevel");
        return at != props.end() && at->second == net::Value(false);
    };
    const std::vector<MasterOnlyCase> cases{
        {"carUsingAI",
         {std::string("999"), std::string("9")},
         net::CallTarget::Others,
         [](OnlineRaceWorld& r) { return !r.manager()->carUsingAIList.empty(); }},
        {"InitStartTime", {1.5f}, net::CallTarget::All, [keeper](OnlineRaceWorld&) { return keeper->b_InitStartTime; }},
        {"DisplayScoreMultiOnline",
         {std::string("Ben"), std::string("1000"), std::string("10")},
         net::CallTarget::All,
         [](OnlineRaceWorld& r) { return r.manager()->HowManyCarFinishTheRace > 0; }},
        {"RPCDisplayOnlineTotalScore",
         {std::string("Ben"), std::string("99")},
         net::CallTarget::All,
         [](OnlineRaceWorld& r) { return r.manager()->b_TotalScoreDisplayed; }},
        {"RPCUpdateSelectedTrackInGame", {1}, net::CallTarget::All, nullptr},
        {"RPCTotalScoreAllClient", {}, net::CallTarget::Others, nullptr},
        {"RPCTrackSelectionAllClientExceptMaster", {}, net::CallTarget::Others, nullptr},
        {"RPCNewTrack", {}, net::CallTarget::All, loaded},
    };
    const std::string sender = std::to_string(ben.net.localActor());
    for (const MasterOnlyCase& c : cases) {
        const std::string ignored = std::string("call ") + c.name + " from actor " + sender;
        ben.net.rpc(2, c.name, c.target, c.arguments);
        // The log line proves that the call arrived and was turned down. Without this wait the
        // next check could pass simply because the call was still on its way.
        ASSERT_TRUE(race.until([&] { return race.world.engine.log().contains(ignored); })) << c.name;
        if (c.acted) {
            EXPECT_FALSE(c.acted(race)) << c.name << " from Ben was acted on";
        }
    }
    // The control: the same calls from the master take effect.
    auto* view = race.world.scene().find("GM_Tessel")->get<net::NetworkView>();
    // The effects were all absent after Ben's round, so an effect that appears now comes from the
    // master's call.
    for (const MasterOnlyCase& c : cases) {
        if (!c.acted) continue;
        if (c.target == net::CallTarget::Others) {
            // A call to the others does not come back to its sender: Ben plays the receiver.
            continue;
        }
        view->rpc(c.name, c.target, c.arguments);
        EXPECT_TRUE(race.until([&] { return c.acted(race); })) << c.name << " from the master was not acted on";
    }
}

// Actor numbers keep growing as players come and go, while player numbers are places among those
// present. A grid slot taken from the actor number would put Ben's car outside the four slots.
TEST(OnlineRace, AHumanCarTakesTheSlotOfItsPlayerNumberWhateverItsActorNumber) {
    OnlineRaceWorld race;
    race.login("Anna");
    race.createRoom();
    // Players come and go before the race: the next one's actor number lies past the grid.
    for (int i = 0; i < 4; ++i) {
        TestClient& guest = race.join("Guest " + std::to_string(i));
        guest.net.leaveRoom();
        // The game must see each guest gone before the next one joins; otherwise the room could
        // fill up or the player numbers shift.
        ASSERT_TRUE(race.until([&] { return race.client().players().size() == 1; }));
    }
    TestClient& ben = race.join("Ben");
    // This is the test's precondition: with an actor number of 4 or less, a slot wrongly taken
    // from it could still lie on the grid.
    ASSERT_GT(ben.net.localActor(), 4);
    ASSERT_TRUE(race.until([&] { return race.client().playerNumber(ben.net.localActor()) == 1; }));
    race.loadTrack("Speedway");
    OnlineRaceWorld::publishLoaded(ben);
    ASSERT_TRUE(race.until([&] { return ben.got<net::event::CountdownExpired>(); }));
    race.makeCar(ben, 1);
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; })) << race.world.errors();

    EXPECT_EQ(listNames(*race.gameManager()), (std::vector<std::string>{"1", "2", "3", "4"}));
    CarController* bens = race.manager()->carOf("Ben");
    ASSERT_NE(bens, nullptr);
    // The car's own number counts from 1, so player number 1 becomes car number 2 at list index 1,
    // as the next check shows.
    EXPECT_EQ(bens->playerNumber, 2);
    EXPECT_EQ(race.gameManager()->list_Cars[1].get(), bens);
    EXPECT_FALSE(race.world.engine.log().contains("outside the race's grid"));
}

TEST(OnlineRace, TheMasterLeavingTakesEveryClientBackToTheLobbyWithNothingWaiting) {
    OnlineRaceWorld race;
    TestClient* mia = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinMiasRace(race, mia));
    // The game waits for Mia's car, which never comes: she leaves first.
    ASSERT_TRUE(race.until([&] { return race.manager()->isSequenceRunning("AllCarAreInstantiated"); }));
    // Mia is dropped while the game's wait for all cars is still running, so that wait has to end
    // without its condition ever being met.
    race.loopback.drop(*mia);
    ASSERT_TRUE(race.until([&] { return race.world.scene().name() == "KVR_Lobby"; })) << race.world.errors();
    EXPECT_EQ(race.client().state(), net::ConnectionState::Disconnected);
    // The manager is asked for again rather than kept from before, since a pointer into the old
    // scene would be dangling by now.
    EXPECT_EQ(race.manager(), nullptr) << "the race's manager went with its scene";
}

// Ben is the second player here, so his car is not in the first slot. That tells a display of the
// own car from one that shows whichever car is first in the list.
TEST(OnlineRace, TheLapCounterShowsTheOwnCarsPlaceAndLapWhateverItsGridSlot) {
    OnlineRaceWorld race;
    TestClient* mia = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinMiasRace(race, mia));
    race.makeCar(*mia, race.client().playerNumber(mia->net.localActor()));
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; }));
    auto* lapCounter = race.world.scene().find("StartLine_lapCounter")->get<LapCounter>();
    ASSERT_TRUE(race.until([&] { return lapCounter->initDone; }));
    // One more frame lets the place and lap texts be written before they are read.
    race.world.frames(1);

    // Ben's car is "2" of the race's two cars (Mia's game adds no CPU car here).
    CarController* bens = race.manager()->carOf("Ben");
    CarController* mias = race.manager()->carOf("Mia");
    ASSERT_TRUE(bens && mias);
    EXPECT_EQ(bens->object().name(), "2");
    EXPECT_EQ(race.roster().HowManyCarsInCurrentRace, 2);
    EXPECT_EQ(lapCounter->Txt_P1->text, "2/2") << "before the start: its grid slot of two";
    // The race clock is not shown online, and neither is its empty backdrop.
    ASSERT_TRUE(lapCounter->Txt_Timer);
    // The text is hidden through its parent: the parent is switched off itself, which makes the
    // text inactive in the hierarchy.
    EXPECT_FALSE(lapCounter->Txt_Timer->object().activeInHierarchy());
    EXPECT_FALSE(lapCounter->Txt_Timer->object().parent()->activeSelf());

    const std::string before = lapCounter->Txt_P1_Lap->text;
    // Both cars get the same lap count and cross the line in turn. Only the second crossing may
    // change the text, so the order shows whose lap it was.
    mias->get<CarPathFollow>()->iLapCounter = 2;
    lapCounter->OnTriggerEnter(*mias->object().getInChildren<Collider>());
    EXPECT_EQ(lapCounter->Txt_P1_Lap->text, before) << "another player's lap is not this client's";
    bens->get<CarPathFollow>()->iLapCounter = 2;
    lapCounter->OnTriggerEnter(*bens->object().getInChildren<Collider>());
    EXPECT_EQ(lapCounter->Txt_P1_Lap->text, "Lap 2/3");

    // Racing: Ben's car ahead of Mia's reads first of two.
    lapCounter->startTimer = true;
    // Places follow the distance covered: 50 puts Ben ahead of Mia, whose car has not been driven,
    // and turns 2/2 into 1/2.
    bens->get<CarPathFollow>()->progressDistance = 50;
    race.world.seconds(0.5);
    EXPECT_EQ(lapCounter->Txt_P1->text, "1/2");
}

TEST(OnlineRace, ThePausePageCoversTheRunningRaceAndItsQuitButtonLeavesForTheLobby) {
    OnlineRaceWorld race;
    TestClient* ben = nullptr;
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));
    auto* pages = race.world.scene().find("Canvas_MainMenu")->get<Menu_Manager>();
    auto* events = race.world.scene().find("EventSystem")->get<ui::EventSystem>();
    // The ASSERT inside leaves only this lambda when a button is missing, so the test itself goes
    // on to its next checks. The frame after the press lets the change of page take effect.
    auto press = [&](const char* name) {
        auto button = race.world.scene().find(name);
        ASSERT_TRUE(button) << name;
        button->get<ui::Button>()->press();
        race.world.frames(1);
    };
    // Page 5 is the one shown during the race and 15 the online pause page. The key is pressed
    // only once the race page is up.
    ASSERT_TRUE(race.until([&] { return pages->CurrentPage == 5; }));

    auto pauseKey = [&] {
        race.world.scripted().tap("P");
        race.world.frames(2);
    };
    pauseKey();
    EXPECT_EQ(pages->CurrentPage, 15);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    // The resume button must hold the focus as soon as the page opens, so that a player without a
    // mouse can go on.
    EXPECT_EQ(events->currentSelectedGameObject()->name(), "btn_ResumeOnline");
    EXPECT_FALSE(race.gameManager()->b_Pause) << "the online race is never paused";
    press("btn_ResumeOnline");
    EXPECT_EQ(pages->CurrentPage, 5);

    pauseKey();
    press("btn_QuitOnline");
    ASSERT_TRUE(race.until([&] { return race.world.scene().name() == "KVR_Lobby"; })) << race.world.errors();
    EXPECT_EQ(race.client().state(), net::ConnectionState::Disconnected);
    // Ben's game sees the player leave.
    EXPECT_TRUE(race.until([&] { return ben->net.players().size() == 1; }));
}

// The choice is stored after every change, and a fresh showing starts from the stored index. With
// 8 tracks the steps visit 0, 7, 0, 1 and again 1, which covers the wrap at both ends.
TEST(OnlineRace, TheNextTrackChoiceWrapsAndIsStoredForTheNextTime) {
    OnlineRaceWorld race;
    // The track is loaded directly, without a login or a room: choosing a track needs only the
    // manager and the roster.
    ASSERT_TRUE(race.world.engine.loadSceneNow("Speedway"));
    race.world.frames(1);
    GameManager_KVR_Tessel& m = *race.manager();
    const int tracks = race.roster().inventoryOnlineTracks->trackCount();
    ASSERT_EQ(tracks, 8);
    struct Step {
        const char* what;
        std::function<void()> act;
        int index;
    };
    // The steps depend on each other: each one starts from the index the one before it left, so
    // they cannot be reordered or run alone.
    const std::vector<Step> steps{
        {"first shown, nothing stored", [&] { m.initTrackImageInGame(); }, 0},
        {"previous from the first", [&] { m.previousTrackImage(); }, tracks - 1},
        {"next from the last", [&] { m.nextTrackImage(); }, 0},
        {"next", [&] { m.nextTrackImage(); }, 1},
        {"first shown again, as stored", [&] { m.initTrackImageInGame(); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(m.currentSelectedTrack, step.index) << step.what;
        EXPECT_EQ(race.world.store().getInt(keys::LastOnlineTrack), step.index) << step.what;
    }
    // A random choice has no fixed answer, so twenty draws are checked for what must hold each
    // time: an index from 0 to 7, and the same index in the store.
    for (int i = 0; i < 20; ++i) {
        m.randomTrackImage();
        ASSERT_GE(m.currentSelectedTrack, 0);
        ASSERT_LT(m.currentSelectedTrack, tracks);
        ASSERT_EQ(race.world.store().getInt(keys::LastOnlineTrack), m.currentSelectedTrack);
    }
}

TEST(OnlineRace, TheNewRaceLoadsTheMastersChoiceForTheRoomAndStartsWhenEveryoneHasLoadedIt) {
    OnlineRaceWorld race;
    TestClient* ben = nullptr;
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));
    // The first call shows index 0, the second moves on to 1, which is the track named "Hairpins".
    race.manager()->initTrackImageInGame();
    race.manager()->nextTrackImage();
    // All calls so far are searched for one that carries index 1, so an earlier one with another
    // index does not end the wait.
    ASSERT_TRUE(race.until([&] {
        for (const auto& call : ben->all<net::event::Call>())
            if (call.name == "RPCUpdateSelectedTrackInGame" && call.arguments.at(0).asInt() == 1) return true;
        return false;
    }));
    ASSERT_TRUE(race.until([&] { return race.manager()->currentTrack_Name->text == "Hairpins"; }))
        << "the master's choice shows on its result page";
    race.manager()->NewRaceButtonClicked();
    ASSERT_TRUE(race.until([&] {
        for (const auto& call : ben->all<net::event::Call>())
            if (call.name == "RPCNewTrack") return true;
        return false;
    }));
    // The master loads the next track once Ben's game has let this one go, as it does on the call.
    race.loopback.settle();
    // These frames give the game the chance to load too early; without them the check below would
    // pass before anything could go wrong.
    race.world.frames(10);
    EXPECT_EQ(race.world.scene().name(), "Speedway") << "the next track waits for every player";
    // Ben's client has no game to answer RPCNewTrack, so the test clears his flag by hand. This is
    // what lets the master go on to the next track.
    ben->net.setLocalPlayerProperties({{"PlayerLoadedLevel", false}});
    ASSERT_TRUE(race.until([&] { return race.world.scene().name() == "Hairpins" && race.manager(); }))
        << race.world.errors();
    ASSERT_TRUE(race.until([&] { return ben->got<net::event::LevelLoad>(); }));
    EXPECT_EQ(ben->all<net::event::LevelLoad>().back().scene, "Hairpins") << "the room follows the master";
    EXPECT_FALSE(ben->net.roomProperties().count(net::kStartTimeKey)) << "the last race's start time is gone";

    // The next race waits for Ben, who has not loaded it yet.
    const std::size_t expired = ben->all<net::event::CountdownExpired>().size();
    race.loopback.settle();
    race.world.frames(10);
    // The events of the first race are still in the list, so a new expiry shows only as a higher
    // count; asking whether one was received would be true at once.
    EXPECT_EQ(ben->all<net::event::CountdownExpired>().size(), expired);
    OnlineRaceWorld::publishLoaded(*ben);
    ASSERT_TRUE(race.until([&] { return ben->all<net::event::CountdownExpired>().size() > expired; }));
    race.makeCar(*ben, 1);
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; })) << race.world.errors();
    // The second race fills its grid from the start again, with no car or slot left over from the
    // first.
    EXPECT_EQ(listNames(*race.gameManager()), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// The game is an ordinary client here and Mia plays the master. A car made over the network does
// not say that it is a CPU car; the carUsingAI call ties its view id to a slot name.
TEST(OnlineRace, TheMastersCpuCarsAreKnownByTheirAnnouncementAndStoppedOnlyWhereTheyAreCopies) {
    OnlineRaceWorld race;
    TestClient* mia = nullptr;
    ASSERT_NO_FATAL_FAILURE(joinMiasRace(race, mia));
    race.makeCar(*mia, race.client().playerNumber(mia->net.localActor()));
    // Mia's game adds a CPU car in slot 3 and tells the others which view it is.
    auto start = race.startPosition(2);
    // The car is made before it is announced, because the announcement needs the id of its view.
    // The id travels as text, like the name.
    const net::NetView cpu =
        mia->net.instantiate(test::kNetCar, start->transform().position(), start->transform().rotation());
    mia->net.rpc(2, "carUsingAI", net::CallTarget::Others, {std::to_string(cpu.id), std::string("3")});
    ASSERT_TRUE(race.until([&] { return race.gameManager()->b_initDone; })) << race.world.errors();

    EXPECT_EQ(race.carNames(true), (std::vector<std::string>{"3"}));
    EXPECT_EQ(race.carNames(false), (std::vector<std::string>{"1", "2"}));
    // Index 2 is the slot of the car named "3".
    CarController* copy = race.gameManager()->list_Cars[2].get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->get<CarAI>()->enabled());
    EXPECT_EQ(race.roster().HowManyCarsInCurrentRace, 3);

    // A copy stops when another client saw it finish; Ben's own car is no CPU car to stop.
    mia->net.rpc(2, "StopAIOtherPlayers", net::CallTarget::Others, {std::string("2")});
    mia->net.rpc(2, "StopAIOtherPlayers", net::CallTarget::Others, {std::string("3")});
    // The call for "2" was sent before the one for "3", so once "3" has stopped the first call has
    // been handled too, and the check on Ben's car can follow without a wait.
    ASSERT_TRUE(race.until([&] { return copy->raceIsFinished; }));
    EXPECT_FALSE(race.manager()->carOf("Ben")->raceIsFinished);
}

// This game is the master and simulates car "3" itself. Another client's copy may reach the line
// sooner, so its stop call must not end the race of the real car.
TEST(OnlineRace, ACpuCarTheMasterSimulatesFinishesOnlyInItsOwnRace) {
    OnlineRaceWorld race;
    TestClient* ben = nullptr;
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));
    CarController* cpu = race.gameManager()->list_Cars[2].get();
    ASSERT_NE(cpu, nullptr);
    // Ben's copy of the car, a prediction ahead, crossed the line first.
    ben->net.rpc(2, "StopAIOtherPlayers", net::CallTarget::Others, {std::string("3")});
    // A call that leaves a trace, after it on the same ordered channel: the stop has arrived.
    ben->net.rpc(2, "carUsingAI", net::CallTarget::Others, {std::string("0"), std::string("0")});
    // Ben is not the master, so his carUsingAI call is ignored and logged. That log line marks the
    // moment by which the stop call before it has been handled, although the stop call leaves no
    // trace of its own.
    ASSERT_TRUE(race.until([&] { return race.world.engine.log().contains("call carUsingAI from actor"); }));
    EXPECT_FALSE(cpu->raceIsFinished) << "the master's own car races on to the line";
}

TEST(OnlineRace, APlayerWhoLeavesLosesHisCarAndIsNoLongerWaitedFor) {
    OnlineRaceWorld race;
    TestClient* ben = nullptr;
    ASSERT_NO_FATAL_FAILURE(startTwoPlayerRace(race, ben));
    // The reference turns empty when the object is destroyed, which is what the wait below looks
    // for. A plain pointer could not tell.
    Ref<SceneObject> bens(race.manager()->carOf("Ben")->object());
    ben->net.leaveRoom();
    ASSERT_TRUE(race.until([&] { return !bens; }));
    EXPECT_TRUE(race.world.engine.log().contains("Player: Ben left the room"));
    EXPECT_EQ(race.carNames(false), (std::vector<std::string>{"1"}));
    // The manager's per-player lists must shrink together: names, finish flags and managers each
    // keep one entry, Anna's. A flag left behind for Ben would keep the race waiting for a finish
    // that cannot come.
    EXPECT_EQ(race.manager()->tmpCarNickNameList, (std::vector<std::string>{"Anna"}));
    EXPECT_EQ(race.manager()->tmpCarRaceEndedList.size(), 1u);
    EXPECT_EQ(race.manager()->tmpTesselManagerList.size(), 1u);
    EXPECT_EQ(race.world.scene().name(), "Speedway") << "the race goes on for the others";
}

}  // namespace
}  // namespace tarmac
