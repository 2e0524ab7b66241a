// The race set-up of Game_Manager: cars from the car data, numbered, given their drivers and
// placed on the grid; the car list; the countdown; the cameras.
#include <optional>
#include <string>

#include <fmt/format.h>

#include "ai/car_ai.hpp"
#include "championship/championship_m.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "race/countdown.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

// Searches from the start again after each removal, so repeated suffixes go too:
// "Car(Clone)(Clone)" becomes "Car".
std::string withoutClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone)) name.erase(at, kClone.size());
    return name;
}

// A car whose CPU driver is off (or that has none) is driven by a local player.
bool drivenByPlayer(const CarController* car) {
    if (!car) return false;
    const auto* ai = car->get<CarAI>();
    return !ai || !ai->enabled();
}

// A car without a CarAI stays as it is, and drivenByPlayer then counts it as a local player's even
// if cpu was true.
void setDriver(CarController& car, bool cpu) {
    if (auto* ai = car.get<CarAI>()) ai->setEnabled(cpu);
}

// The grid position of slot i: "Start_Position_0" followed by the slot number counted from 1.
std::string startPositionName(int slot) { return "Start_Position_0" + std::to_string(slot + 1); }

}  // namespace

// Falls back in steps: the stored choice in the slot's own list, the first car of that list, then
// the first car of list 0. With 2 lists, slot 3 goes straight to list 0 without a warning; with 3
// cars in the slot's list, a stored choice of 5 is logged and gives that list's first car.
const SceneObject* Game_Manager::carTemplate(int slot, int storedChoice) const {
    if (!inventoryItemCar || inventoryItemCar->inventoryItem.empty()) {
        log().error("KVR Creator : Game_Manager needs an InventoryCar with at least one car list (inventoryItemCar)");
        return nullptr;
    }
    const auto& lists = inventoryItemCar->inventoryItem;
    // The list index must be in range, which both uses ensure: one comes after slot was tested
    // against the size, the other passes 0 after the empty check above.
    auto firstOf = [&](std::size_t list) -> const SceneObject* {
        const auto& cars = lists[list].Cars;
        return cars.empty() ? nullptr : cars.front().get();
    };
    const SceneObject* chosen = nullptr;
    if (slot < static_cast<int>(lists.size())) {
        const auto& cars = lists[static_cast<std::size_t>(slot)].Cars;
        if (storedChoice >= 0 && storedChoice < static_cast<int>(cars.size())) {
            chosen = cars[static_cast<std::size_t>(storedChoice)].get();
        } else {
            // The car list shrank since the choice was stored: take the slot's first car.
            log().warning(fmt::format("{} = {} is outside the {} cars of slot {}: its first car races",
                                      keys::carLastSelection(slot), storedChoice, cars.size(), slot));
            chosen = firstOf(static_cast<std::size_t>(slot));
        }
    }
    // Also catches an empty slot list and a chosen entry whose Ref is unset.
    if (!chosen) chosen = firstOf(0);
    if (!chosen) log().error(fmt::format("KVR Creator : no car template for grid slot {}", slot));
    return chosen;
}

CarController* Game_Manager::createCar(const SceneObject& source, SceneObject* startPosition) {
    SceneObject* made = nullptr;
    if (startPosition) {
        // A start position at height 2 puts the car at 2.15, turned the way the position is
        // turned.
        const Vec3 at = startPosition->transform().position() + Vec3{0, kStartHeight, 0};
        made = &scene().instantiate(source, at, startPosition->transform().rotation());
    } else {
        made = &scene().instantiate(source);
    }
    made->setName(withoutClone(made->name()));
    auto* car = made->get<CarController>();
    if (!car) {
        log().error("KVR Creator : car template " + source.name() + " has no CarController");
        // Deactivated first, as in I_InitGame, so that searches later in this frame no longer find
        // it; the caller gets nullptr and must test for it.
        made->setActive(false);
        made->destroy();
    }
    return car;
}

void Game_Manager::createArcadeCars() {
    const auto* store = engine().service<SettingsStore>();
    const int players = storedHowManyPlayers(engine());
    for (int i = 0; i < howManyCarsInRace; ++i) {
        // Without a store each slot uses choice 0, the first car of its list.
        const SceneObject* source = carTemplate(i, store ? store->getInt(keys::carLastSelection(i)) : 0);
        if (!source) continue;
        const auto start = scene().find(startPositionName(i));
        if (!start) {
            // Without its grid position the car cannot race: it takes no slot and is not made.
            log().error("KVR Creator : " + startPositionName(i) + " is missing: slot " + std::to_string(i) +
                        " races without a car");
            continue;
        }
        CarController* car = createCar(*source, start.get());
        if (!car) continue;
        // CreateCarList puts the car at index playerNumber - 1, which is i again. A slot skipped
        // above therefore stays empty there, and the later cars keep their own numbers.
        car->playerNumber = i + 1;
        // Slot 0 belongs to the first local player, slot 1 to a second player or a CPU driver
        // depending on the player count, and the slots from 2 on to CPU drivers.
        if (i == 0) {
            setDriver(*car, false);
        } else if (i == 1 && players == 2) {
            setDriver(*car, false);
            setShown(Player2Position, true);
            setShown(Player2PositionPart2, true);
            setShown(Player2LapCounter, true);
        } else if (i == 1 && players == 1) {
            setDriver(*car, true);
            setShown(Player2Position, false);
            setShown(Player2PositionPart2, false);
            setShown(Player2LapCounter, false);
        } else if (i >= 2) {
            setDriver(*car, true);
        }
    }
}

void Game_Manager::createTimeTrialCar() {
    const auto* store = engine().service<SettingsStore>();
    const SceneObject* source = carTemplate(0, store ? store->getInt(keys::carLastSelection(0)) : 0);
    if (!source) return;
    // The single car starts from the fourth grid position although it is numbered 1 and so lands
    // at index 0 of list_Cars. Unlike in createArcadeCars, a missing position is no reason to skip
    // the car.
    const auto start = scene().find("Start_Position_04");
    if (!start) log().warning("KVR Creator : Start_Position_04 is missing: the time-trial car starts where its template is");
    CarController* car = createCar(*source, start.get());
    if (!car) return;
    car->playerNumber = 1;
    setDriver(*car, false);
    // A lone car has no rivals to be ranked against, so the position displays go;
    // Player1LapCounter is left as it is.
    setShown(Player1Position, false);
    setShown(Player1PositionPart2, false);
    setShown(Player2Position, false);
    setShown(Player2PositionPart2, false);
    setShown(Player2LapCounter, false);
}

void Game_Manager::storeChampionshipDifficulty() {
    // The CPU drivers read the difficulty from the store.
    auto manager = scene().find("championshipManager");
    // A missing manager, component or entry leads to nullopt, and the difficulty already in the
    // store then stays.
    const championshipM* championship = manager ? manager->get<championshipM>() : nullptr;
    const std::optional<int> difficulty = championship ? championship->currentTrackDifficulty() : std::nullopt;
    if (auto* store = engine().service<SettingsStore>(); store && difficulty)
        store->setInt(keys::DifficultyChoise, *difficulty);
}

// Runs to its end without a wait. The order matters: the old cars leave before new ones are made,
// the car list is built from the new cars, and the cameras read that list.
Sequence Game_Manager::I_InitGame() {
    const GameMode mode = storedGameMode(engine());
    if (auto* store = engine().service<SettingsStore>()) {
        // The choices as the race reads them: a fresh store's absent keys at their defaults.
        log().info(fmt::format("Game mode : {} | HowManyPlayers : {} | DifficultyChoise : {} | Cars : {} {} {} {}",
                               store->hasKey(keys::WhichGameMode) ? store->getString(keys::WhichGameMode) : keys::mode::Arcade,
                               storedHowManyPlayers(engine()),
                               store->getInt(keys::DifficultyChoise), store->getInt(keys::carLastSelection(0)),
                               store->getInt(keys::carLastSelection(1)), store->getInt(keys::carLastSelection(2)),
                               store->getInt(keys::carLastSelection(3))));
    }

    // The cars the scene was authored with make way for the chosen ones; deactivated first so
    // that later searches in this frame no longer find them.
    for (const auto& ref : scene().findAllWithTag("Car")) {
        if (!ref || !ref->get<CarController>()) continue;
        ref->setActive(false);
        ref->destroy();
    }

    // Comes before the cars are created, so that their CPU drivers find this track's difficulty in
    // the store and not an earlier one.
    if (mode == GameMode::Championship) storeChampionshipDifficulty();
    if (mode == GameMode::Arcade || mode == GameMode::Championship) createArcadeCars();
    else if (mode == GameMode::TimeTrial) createTimeTrialCar();

    CreateCarList();
    if (countdown && b_UseCountdown) countdown->b_ActivateCountdown = true;
    setupCameras();
    if (canvas_MainMenu && !testMode() && !b_TuningZone) showPage(5);
    b_initDone = true;
    co_return;
}

// Chooses between a single view and a split by whether the car in slot 1 has a local driver. The
// drivers must therefore be set and list_Cars filled before this runs.
void Game_Manager::setupCameras() {
    CarController* first = list_Cars.size() > 0 ? list_Cars[0].get() : nullptr;
    CarController* second = list_Cars.size() > 1 ? list_Cars[1].get() : nullptr;
    if (second && cam_P2 && drivenByPlayer(second)) InitSplitScreenPart1();
    if (first && cam_P1) {
        if (second && drivenByPlayer(second)) {
            InitSplitScreenPart2();
        } else {
            cam_P1->InitCamera(*first, false);
            setShown(obj_LineSplitScreen_Part_01, false);
            setShown(obj_LineSplitScreen_Part_02, false);
        }
    }
}

void Game_Manager::InitSplitScreenPart1() {
    CarController* second = list_Cars.size() > 1 ? list_Cars[1].get() : nullptr;
    if (!cam_P2 || !second) return;
    cam_P2->object().setActive(true);
    if (splitScreenVertical) {
        // b_Splitscreen is false because true would give this camera the left half, which
        // InitSplitScreenPart2 gives to player 1.
        cam_P2->InitCamera(*second, false);
        return;
    }
    cam_P2->InitCameraHorizontal(*second, true, "P2");
    if (Player2PositionPart2)
        if (auto* rect = Player2PositionPart2->get<ui::RectTransform>()) {
            // The display is moved only for the upper and lower split. Equal anchors tie it to one
            // point of its parent instead of stretching it.
            rect->anchorMin = {1, 0};
            rect->anchorMax = {1, 0};
            rect->pivot = {0, 0};
            rect->setLocalPosition({0, 0, 0});
        }
}

void Game_Manager::InitSplitScreenPart2() {
    CarController* first = list_Cars.empty() ? nullptr : list_Cars[0].get();
    if (!cam_P1 || !first) return;
    // The two divider objects are switched on only for the side-by-side split; in this branch they
    // keep the state they had.
    if (!splitScreenVertical) {
        cam_P1->InitCameraHorizontal(*first, true, "P1");
        return;
    }
    cam_P1->InitCamera(*first, true);
    setShown(obj_LineSplitScreen_Part_01, true);
    setShown(obj_LineSplitScreen_Part_02, true);
}

}  // namespace tarmac
