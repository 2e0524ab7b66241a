/*
 * Brings a race session up and releases its cars. Awake claims the shared instance and writes
 * default bindings when the store has none; Start then picks the path: online play leaves early, a
 * normal race goes through the I_InitGame sequence, and test mode or the tuning zone races the
 * cars already in the scene. Both offline paths fill list_Cars through CreateCarList, arm the
 * countdown if it is used and set up the cameras. RaceStart, called by the countdown, walks that
 * list, so the list has to be built first.
 */
#include "race/game_manager.hpp"

#include "ai/car_ai.hpp"
#include "ai/triggers_ai.hpp"
#include "input/default_bindings.hpp"
#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/text.hpp"
#include "race/countdown.hpp"
#include "race/game_mode.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void Game_Manager::describe(FieldList<Game_Manager>& f) {
    f.field<&Game_Manager::b_Pause>("b_Pause");
    f.field<&Game_Manager::b_UseCountdown>("b_UseCountdown");
    f.field<&Game_Manager::countdown>("countdown");
    f.field<&Game_Manager::lapcounter>("lapcounter");
    f.field<&Game_Manager::list_Cars>("list_Cars");
    f.field<&Game_Manager::cam_P1>("cam_P1");
    f.field<&Game_Manager::cam_P2>("cam_P2");
    f.field<&Game_Manager::obj_LineSplitScreen_Part_01>("obj_LineSplitScreen_Part_01");
    f.field<&Game_Manager::obj_LineSplitScreen_Part_02>("obj_LineSplitScreen_Part_02");
    f.field<&Game_Manager::splitScreenVertical>("splitScreenVertical");
    f.field<&Game_Manager::inventoryItemList>("inventoryItemList");
    f.field<&Game_Manager::inventoryItemCar>("inventoryItemCar");
    f.field<&Game_Manager::canvas_MainMenu>("canvas_MainMenu");
    f.field<&Game_Manager::eventSystem>("eventSystem");
    f.field<&Game_Manager::inputModule>("inputModule");
    f.field<&Game_Manager::buttonRestartGame_FirstSelectedObject>("buttonRestartGame_FirstSelectedObject");
    f.field<&Game_Manager::buttonNextPage_FirstSelectedObjectChampionship>(
        "buttonNextPage_FirstSelectedObjectChampionship");
    f.field<&Game_Manager::buttonValidateLetter_FirstSelectedObject>("buttonValidateLetter_FirstSelectedObject");
    f.field<&Game_Manager::Player1Position>("Player1Position");
    f.field<&Game_Manager::Player1PositionPart2>("Player1PositionPart2");
    f.field<&Game_Manager::Player2Position>("Player2Position");
    f.field<&Game_Manager::Player2PositionPart2>("Player2PositionPart2");
    f.field<&Game_Manager::Player1LapCounter>("Player1LapCounter");
    f.field<&Game_Manager::Player2LapCounter>("Player2LapCounter");
    f.field<&Game_Manager::TimeBetweenCongratulationAndResultBoard>("TimeBetweenCongratulationAndResultBoard");
    f.field<&Game_Manager::leaderboard>("leaderboard");
    f.field<&Game_Manager::canvasMobileInputs>("canvasMobileInputs");
    f.field<&Game_Manager::defaultInputsValues>("defaultInputsValues");
    f.field<&Game_Manager::b_TuningZone>("b_TuningZone");
    f.field<&Game_Manager::b_initDone>("b_initDone");
    f.field<&Game_Manager::howManyCarsInRace>("howManyCarsInRace");
}

void Game_Manager::describeMethods(MethodList<Game_Manager>& m) {
    m.method<&Game_Manager::InitGame>("InitGame");
    m.method<&Game_Manager::CreateCarList>("CreateCarList");
    m.method<&Game_Manager::RaceStart>("RaceStart");
    m.method<&Game_Manager::RaceIsFinished>("RaceIsFinished");
    m.method<&Game_Manager::DefaultInputsParameters>("DefaultInputsParameters");
    m.method<&Game_Manager::Pause>("Pause");
}

bool Game_Manager::testMode() const { return inventoryItemList && inventoryItemList->testMode(); }

void Game_Manager::showPage(int page) const {
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(page);
}

void Game_Manager::setShown(const Ref<SceneObject>& object, bool shown) const {
    if (object) object->setActive(shown);
}

void Game_Manager::setLapText(const Ref<SceneObject>& object, const std::string& text) const {
    if (!object) return;
    if (auto* label = object->get<ui::Text>()) label->text = text;
}

// A duplicate manager only asks for its own destruction here and still runs the rest of Awake;
// Start is where it stops.
void Game_Manager::Awake() {
    auto* store = engine().service<SettingsStore>();
    if (store) store->setInt(keys::WeAreOnTrack, 1);
    // Page 7 is shown during the set-up; I_InitGame replaces it with page 5 under the same three
    // conditions.
    if (canvas_MainMenu && !testMode() && !b_TuningZone) showPage(7);

    // A manager left over from an unloaded scene reads as empty.
    if (!instance) instance = this;
    else if (instance.get() != this) object().destroy();

    // Defaults are written only when the sentinel key is absent, so bindings already in the store
    // are not overwritten each time a race scene loads.
    if (store && !store->hasKey(keys::BindingsSentinel)) DefaultInputsParameters();
    if (!countdown) countdown = get<Countdown>();
    findLapCounter();

    // testMode() is true only when inventoryItemList is set, which the dereferences here rely on.
    if (testMode() && inventoryItemList->inventoryItem.front().Canvas_TestMode) {
        auto& overlay = scene().instantiate(*inventoryItemList->inventoryItem.front().Canvas_TestMode);
        overlay.setName("Canvas_TestMode");
    }
}

// Looks only while lapcounter is unset, so a counter assigned beforehand is kept and the second
// call from Start costs no search once Awake has found it.
void Game_Manager::findLapCounter() {
    if (!lapcounter)
        if (auto line = scene().find("StartLine_lapCounter")) lapcounter = line->get<LapCounter>();
}

void Game_Manager::Start() {
    // A duplicate that destroyed itself on creation leaves the set-up to the first manager.
    if (object().destroyPending()) return;
    // Scene objects are brought to life one root at a time: a start line that comes after
    // this object in the scene file did not exist yet at creation.
    findLapCounter();
    if (lapcounter) {
        const std::string text = "Lap 1/" + std::to_string(lapcounter->lapNumber);
        setLapText(Player1LapCounter, text);
        setLapText(Player2LapCounter, text);
    }
    // Has to come before InitGame and the branch below, since both paths read b_UseCountdown to
    // decide whether the countdown is armed.
    if (inventoryItemCar) b_UseCountdown = inventoryItemCar->b_Countdown;

    if (storedGameMode(engine()) == GameMode::OnlineMultiPlayer) return;
    if (!testMode() && !b_TuningZone) {
        InitGame();
        return;
    }

    // Test mode or tuning zone: the cars the scene was authored with race.
    CreateCarList();
    if (countdown && b_UseCountdown) {
        countdown->b_ActivateCountdown = true;
    } else {
        // No countdown will call RaceStart on this path, so the cars are released here.
        for (auto& car : list_Cars)
            if (car) car->b_CountdownActivate = false;
    }
    // In the tuning zone the first car is released at once, even when the countdown was armed
    // above.
    if (b_TuningZone && !list_Cars.empty() && list_Cars[0]) {
        list_Cars[0]->b_InitInputWhenGameStart = false;
        list_Cars[0]->b_CountdownActivate = false;
    }
    setupCameras();
}

void Game_Manager::InitGame() { startSequence("I_InitGame", I_InitGame()); }

void Game_Manager::CreateCarList() {
    const auto cars = scene().findAllWithTag("Car");
    // Every slot starts empty, so a rebuild keeps no car from an earlier list, and a slot without
    // a car stays an empty Ref that readers must test. A negative howManyCarsInRace counts as 0.
    list_Cars.assign(static_cast<std::size_t>(std::max(howManyCarsInRace, 0)), {});
    for (const auto& ref : cars) {
        auto* car = ref ? ref->get<CarController>() : nullptr;
        if (!car) continue;
        if (inventoryItemCar && inventoryItemCar->b_mobile) {
            car->offsetSpeedForMobile = inventoryItemCar->mobileMaxSpeedOffset;
            car->offsetRotationForMobile = inventoryItemCar->mobileWheelStearingOffsetReactivity;
        }
        // playerNumber counts from 1: with 4 slots, numbers 1 to 4 map to indexes 0 to 3, while 0
        // or 5 is logged and left out. When two cars carry the same number, the one found later
        // takes the slot.
        const int slot = car->playerNumber - 1;
        if (slot < 0 || slot >= static_cast<int>(list_Cars.size())) {
            log().warning("KVR Creator : car " + ref->name() + " has playerNumber " + std::to_string(car->playerNumber) +
                          ", outside the race's " + std::to_string(list_Cars.size()) + " grid slots");
            continue;
        }
        list_Cars[static_cast<std::size_t>(slot)] = car;
    }
    // The AI triggers get the list only after the loop above has filled it.
    for (const auto& ref : scene().findAllWithTag("TriggerAI"))
        if (auto* trigger = ref ? ref->get<TriggersAI>() : nullptr) trigger->InitTriggersAI(list_Cars);
    b_initDone = true;
}

void Game_Manager::RaceStart() {
    // Only cars in list_Cars are released; one that CreateCarList left out because of its number
    // keeps its flag.
    for (auto& car : list_Cars)
        if (car) car->b_CountdownActivate = false;
    if (lapcounter) lapcounter->startTimer = true;
}

void Game_Manager::DefaultInputsParameters() {
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

}  // namespace tarmac
