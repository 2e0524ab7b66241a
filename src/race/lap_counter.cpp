/*
 * Referees a race over per-slot lists, which I_Init sizes once the game manager has finished its
 * set-up and InitCar fills from the tagged cars. After that, each Update copies laps and progress
 * from the path followers, ranks the slots and advances the clock. Trigger contacts run beside
 * this: they write the lap texts, record a finisher's time and either end the local race or start
 * the online win sequence. The two paths meet in raceFinished, because a finished slot is no
 * longer re-ranked and its place changes only when ties are split.
 */
#include "race/lap_counter.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "platform/net/network_view.hpp"
#include "platform/core/core.hpp"
#include "platform/physics/collider.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"
#include "race/race_clock_text.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

// The per-slot lists, initDone, b_Multiplayer and gManagerTessel are not described; Start, I_Init
// and InitCar fill them at run time.
void LapCounter::describe(FieldList<LapCounter>& f) {
    f.field<&LapCounter::gameManager>("gameManager");
    f.field<&LapCounter::b_Pause>("b_Pause");
    f.field<&LapCounter::b_ActivateLapCounter>("b_ActivateLapCounter");
    f.field<&LapCounter::lapNumber>("lapNumber");
    f.field<&LapCounter::Timer>("Timer");
    f.field<&LapCounter::startTimer>("startTimer");
    f.field<&LapCounter::Track>("Track");
    f.field<&LapCounter::trackLengthReference>("trackLengthReference");
    f.field<&LapCounter::Txt_P1>("Txt_P1");
    f.field<&LapCounter::Txt_P2>("Txt_P2");
    f.field<&LapCounter::Txt_Timer>("Txt_Timer");
    f.field<&LapCounter::Txt_P1_Lap>("Txt_P1_Lap");
    f.field<&LapCounter::Txt_P2_Lap>("Txt_P2_Lap");
    f.field<&LapCounter::RefreshPosTime_>("RefreshPosTime_");
    f.field<&LapCounter::player2IsManageByCPU>("player2IsManageByCPU");
    f.field<&LapCounter::inventoryItemCar>("inventoryItemCar");
}

namespace {

std::string lapText(int lap, int lapNumber) { return "Lap " + std::to_string(lap) + "/" + std::to_string(lapNumber); }

std::string positionText(int position, int cars) { return std::to_string(position) + "/" + std::to_string(cars); }

// Progress in thousandths of a unit, rounded to nearest, halves to even.
std::int64_t progressTotal(float lapLength, int lap, float progress) {
    // Computed in double so that long races keep their fine differences: length 500, lap 2 and
    // progress 30.5 give 1030500. The clamp below keeps the value inside the range of the integer
    // cast.
    const double total = (static_cast<double>(lapLength) * lap + progress) * 1000.0;
    if (!std::isfinite(total)) return 0;
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(total, -9.0e15, 9.0e15)));
}

}  // namespace

void LapCounter::Start() {
    if (storedGameMode(engine()) == GameMode::OnlineMultiPlayer) {
        // The online race manager calls Online_InitLapCOunter once its cars exist.
        b_Multiplayer = true;
        if (auto manager = scene().find("GM_Tessel")) gManagerTessel = manager->get<GameManager_KVR_Tessel>();
        return;
    }
    startSequence("I_Init", I_Init());
}

// Until this call an online race has empty lists and initDone false, so Update ranks and times
// nothing.
void LapCounter::Online_InitLapCOunter() { startSequence("I_Init", I_Init()); }

Sequence LapCounter::I_Init() {
    if (inventoryItemCar) b_ActivateLapCounter = inventoryItemCar->b_LapCounter;
    if (auto path = scene().find("Track_Path")) Track = path->get<WaypointCircuit>();
    if (auto gm = scene().find("Game_Manager")) gameManager = gm->get<Game_Manager>();

    // Two separate waits: first for a manager to exist, then for its set-up, which decides
    // howManyCarsInRace. The second also ends if the manager vanishes meanwhile; the sequence then
    // stops with initDone still false and Update stays idle.
    co_await until([this] { return static_cast<bool>(gameManager); });
    co_await until([this] { return !gameManager || gameManager->b_initDone; });
    if (!gameManager) co_return;

    // A negative count would become a huge size_t. All lists get the same length, so one slot
    // index is valid in each of them.
    const auto slots = static_cast<std::size_t>(std::max(gameManager->howManyCarsInRace, 0));
    car.assign(slots, {});
    carController.assign(slots, {});
    carProgressDistance.assign(slots, 0.0f);
    carLap.assign(slots, 0);
    carTime.assign(slots, 0.0f);
    raceFinished.assign(slots, false);
    carPosition.assign(slots, 0);
    ranking_.reserve(slots);

    // The lists take one frame to settle before the cars are read.
    co_await nextFrame();

    InitCar();
    if (!car.empty() && car[0] && Txt_P1_Lap) Txt_P1_Lap->text = lapText(car[0]->iLapCounter, lapNumber);
    if (car.size() > 1 && car[1] && Txt_P2_Lap) Txt_P2_Lap->text = lapText(car[1]->iLapCounter, lapNumber);
}

// Slots come from playerNumber, not from the order in which cars are found: in a race of 4, number
// 1 fills slot 0 and number 5 is logged and skipped. If two cars share a number, the later one
// found replaces the earlier. Slots without a car stay null, which the other methods test for.
void LapCounter::InitCar() {
    for (const auto& ref : scene().findAllWithTag("Car")) {
        auto* controller = ref->get<CarController>();
        if (!controller) continue;
        const int slot = controller->playerNumber - 1;
        if (slot < 0 || slot >= slotCount()) {
            log().warning("KVR Creator : car " + ref->name() + " has playerNumber " +
                          std::to_string(controller->playerNumber) + ", outside the race's grid");
            continue;
        }
        car[static_cast<std::size_t>(slot)] = ref->get<CarPathFollow>();
        carController[static_cast<std::size_t>(slot)] = controller;
        if (controller->playerNumber == 2) {
            auto* ai = ref->get<CarAI>();
            // Only a CarAI that is present but disabled marks player 2 as human; this later
            // decides whose finish ends the race.
            if (ai && !ai->enabled()) player2IsManageByCPU = false;
        }
    }
    initDone = true;
}

void LapCounter::Update() {
    if (b_Pause || !initDone) return;
    for (std::size_t i = 0; i < car.size(); ++i) {
        if (auto* follower = car[i].get()) {
            carLap[i] = follower->iLapCounter;
            carProgressDistance[i] = follower->progressDistance;
        }
    }
    // Measured once, on the first frame that has a Track. While the length is 0, laps weigh
    // nothing in progressTotal and progress alone decides the ranking.
    if (Track && trackLengthReference == 0.0f) trackLengthReference = Track->Length();
    // Ranking comes before the clock, so the first frame with startTimer set still sees Timer at 0
    // and writes the grid places.
    positionOnRace();
    if (startTimer) F_Timer();
}

void LapCounter::positionOnRace() {
    const int n = slotCount();
    // Throttles the texts, not the ranking. The equality test for refresh relies on moveTowards
    // stopping exactly at its target; with 0.2 s and frames of 0.05 s the texts change about every
    // fourth frame.
    RefreshPositionTimer = moveTowards(RefreshPositionTimer, RefreshPosTime_, time().deltaTime);

    ranking_.clear();
    for (int i = 0; i < n; ++i) {
        const auto s = static_cast<std::size_t>(i);
        ranking_.push_back({car[s], progressTotal(trackLengthReference, carLap[s], carProgressDistance[s]), i});
    }
    // Furthest first; equal progress keeps the grid order, so the board is reproducible.
    std::sort(ranking_.begin(), ranking_.end(), [](const progressionCompare& a, const progressionCompare& b) {
        return a.total != b.total ? a.total > b.total : a.slot < b.slot;
    });

    const bool refresh = RefreshPositionTimer == RefreshPosTime_;
    for (int r = 0; r < n; ++r) {
        // A finished car still occupies its rank here, so the cars behind it count it, but its own
        // carPosition is left as last recorded.
        const int slot = ranking_[static_cast<std::size_t>(r)].slot;
        const auto s = static_cast<std::size_t>(slot);
        // An empty slot takes its rank but has nothing to record.
        if (!car[s] || raceFinished[s]) continue;
        if (b_Multiplayer) {
            rankOnline(r, slot, refresh);
        } else if (slot == 0) {
            if (!Txt_P1) continue;
            // Before the start a car's place is its grid slot (the players' cars stand in front).
            if (Timer == 0.0f) {
                Txt_P1->text = positionText(1, n);
                continue;
            }
            // The place is recorded every frame, while its text waits for the refresh.
            carPosition[0] = r + 1;
            if (refresh) Txt_P1->text = positionText(r + 1, n);
        } else if (slot == 1) {
            if (!Txt_P2) continue;
            if (Timer == 0.0f) {
                Txt_P2->text = positionText(2, n);
                continue;
            }
            carPosition[1] = r + 1;
            if (refresh) Txt_P2->text = positionText(r + 1, n);
        } else {
            carPosition[s] = r + 1;
        }
    }
    if (refresh) RefreshPositionTimer = 0;
    resolveFinishedTies();
}

// Splits equal places among finished cars only, although held() counts the places of unfinished
// ones too. Say slots 0 and 1 both hold place 2 with times 60.0 and 61.5: if nobody holds place 1,
// slot 0 moves up to it; otherwise slot 1 drops to 3. Positions are re-read for each pair, so a
// tie created by a move can be split by a later pair or in the next frame.
void LapCounter::resolveFinishedTies() {
    const int n = slotCount();
    auto held = [&](int position) {
        // Position 0 does not exist: a tie on the lead is always split downwards.
        if (position < 1) return true;
        for (int k = 0; k < n; ++k)
            if (carPosition[static_cast<std::size_t>(k)] == position) return true;
        return false;
    };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const auto a = static_cast<std::size_t>(i);
            const auto b = static_cast<std::size_t>(j);
            if (i == j || !raceFinished[a] || !raceFinished[b] || carPosition[a] != carPosition[b]) continue;
            const int p = carPosition[a];
            if (!held(p - 1)) {
                // The faster car moves up into the free place (on equal times, car j).
                if (carTime[a] < carTime[b]) carPosition[a] = p - 1;
                else carPosition[b] = p - 1;
            } else {
                // The slower car moves down (on equal times, car i).
                if (carTime[b] > carTime[a]) carPosition[b] = p + 1;
                else carPosition[a] = p + 1;
            }
        }
    }
}

// Both tests must hold: a car missing from tmpCarList is not this client's own, even when its
// network view is.
bool LapCounter::ownCarOnline(const CarController* controller) const {
    if (!controller || !gManagerTessel) return false;
    const auto& humans = gManagerTessel->tmpCarList;
    if (std::find(humans.begin(), humans.end(), controller) == humans.end()) return false;
    const auto* view = controller->object().getInChildren<net::NetworkView>(true);
    return view && view->isMine();
}

// Every car is ranked by its own slot; the car this client drives, wherever its grid slot
// is, writes player 1's position text, counted over the cars of the online race.
void LapCounter::rankOnline(int rank, int slot, bool refresh) {
    const auto s = static_cast<std::size_t>(slot);
    const CarController* controller = carController[s].get();
    if (!ownCarOnline(controller)) {
        carPosition[s] = rank + 1;
        return;
    }
    if (!Txt_P1) return;
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    const int cars = roster ? roster->HowManyCarsInCurrentRace : slotCount();
    // Before the start the place comes from the car's name, not its rank: a car named "3" among 4
    // shows 3/4.
    if (Timer == 0.0f) {
        // The car's name is its grid slot, counted from the front.
        const int c = std::atoi(controller->object().name().c_str());
        Txt_P1->text = positionText(c, cars);
        return;
    }
    carPosition[s] = rank + 1;
    if (refresh) Txt_P1->text = positionText(rank + 1, cars);
}

void LapCounter::F_Timer() {
    Timer += time().deltaTime;
    if (Txt_Timer) Txt_Timer->text = raceClockText(Timer);
}

// Compares by identity; -1 means the follower sits in no slot, and callers must check that before
// indexing.
int LapCounter::slotOf(const CarPathFollow& follower) const {
    for (std::size_t i = 0; i < car.size(); ++i)
        if (car[i].get() == &follower) return static_cast<int>(i);
    return -1;
}

void LapCounter::OnTriggerEnter(Collider& other) {
    // A car's collider may sit on the car's root or on a part of it; both count for the car.
    SceneObject* owner = &other.object();
    while (owner && !owner->compareTag("Car")) owner = owner->parent();
    if (owner) carCrossedLine(*owner);
}

// Only reads iLapCounter, which is advanced elsewhere. With lapNumber 3, laps up to 3 write a text
// such as "Lap 2/3", and a car touching the line with lap 4 has finished, so "Lap 4/3" is never
// shown.
void LapCounter::carCrossedLine(SceneObject& carObject) {
    auto* follower = carObject.getInParent<CarPathFollow>();
    if (!follower) return;
    const int lap = follower->iLapCounter;
    const int slot = slotOf(*follower);

    if (lap < lapNumber + 1 && b_ActivateLapCounter && !b_Multiplayer) {
        if (slot == 0 && Txt_P1_Lap) Txt_P1_Lap->text = lapText(lap, lapNumber);
        if (slot == 1 && Txt_P2_Lap) Txt_P2_Lap->text = lapText(lap, lapNumber);
    } else if (lap < lapNumber + 1 && b_ActivateLapCounter && ownCarOnline(carObject.getInParent<CarController>())) {
        log().info("Lap");
        if (Txt_P1_Lap) Txt_P1_Lap->text = lapText(lap, lapNumber);
    }
    if (!b_ActivateLapCounter || lap < lapNumber + 1 || slot < 0) return;

    const auto s = static_cast<std::size_t>(slot);
    auto* controller = carController[s].get();
    // A finished car may touch the line again, also with another of its colliders. Returning here
    // keeps the first time and prevents a second end of the race.
    if (raceFinished[s]) {
        if (controller) controller->raceIsFinished = true;
        return;
    }
    raceFinished[s] = true;
    carTime[s] = Timer;
    if (controller) controller->raceIsFinished = true;
    if (b_Multiplayer) {
        finishOnline(slot, carObject);
        return;
    }

    auto* store = engine().service<SettingsStore>();
    // Against a CPU player 2, player 1's finish alone ends the race. The score is stored first, so
    // it is already there when RaceIsFinished runs.
    if (slot == 0 && player2IsManageByCPU) {
        if (store) store->setInt(keys::CurrentScore, keys::scoreMilliseconds(carTime[0]));
        if (gameManager) gameManager->RaceIsFinished();
    } else if ((slot == 0 || slot == 1) && !player2IsManageByCPU) {
        // With two human players whoever finishes second ends the race; the size test guards a
        // grid of one slot.
        if (raceFinished[0] && raceFinished.size() > 1 && raceFinished[1] && gameManager) gameManager->RaceIsFinished();
    }
}

// Online every finish goes to the race manager, which announces it (the master) and shows the
// result page (the car's owner).
void LapCounter::finishOnline(int slot, SceneObject& carObject) {
    const auto s = static_cast<std::size_t>(slot);
    // Below, the local car hides the member list of the same name.
    const int ms = keys::scoreMilliseconds(carTime[s]);
    // The car itself (the object with the controller), not the tagged part that touched the line.
    SceneObject& car = carController[s] ? carController[s]->object() : carObject;
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::CurrentScore, ms);
    if (gManagerTessel)
        startSequence("WinProcessOnlineMultiplayer",
                      gManagerTessel->WinProcessOnlineMultiplayer(Ref<SceneObject>(car), ms));
}

}  // namespace tarmac
