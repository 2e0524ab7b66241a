#pragma once
// The race session manager on "Game_Manager": turns the choices stored by the menus into a
// race (cars from the car data, numbered by grid slot, players and CPU drivers, start
// positions), builds the car list every race component reads, arms the countdown, sets up the
// cameras, owns the race's pause flag and runs the end-of-race flows.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "championship/leaderboard_system.hpp"
#include "frontend/menu_manager.hpp"
#include "input/default_inputs_values.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "race/cam_follow.hpp"
#include "race/inventory_car.hpp"
#include "race/inventory_global_prefs.hpp"


namespace tarmac {

class CarController;
class Countdown;
class LapCounter;

class Game_Manager : public Component {
    TARMAC_COMPONENT(Game_Manager)
    // The live session manager of the running race scene.
    static inline Ref<Game_Manager> instance;

    bool b_Pause = false;
    // Cars wait for the countdown; replaced on the first frame by InventoryCar.b_Countdown.
    bool b_UseCountdown = true;
    Ref<Countdown> countdown;
    Ref<LapCounter> lapcounter;
    // The race's cars by grid slot: the car with playerNumber n is at index n - 1.
    std::vector<Ref<CarController>> list_Cars;
    Ref<Cam_Follow> cam_P1;
    Ref<Cam_Follow> cam_P2;
    Ref<SceneObject> obj_LineSplitScreen_Part_01;
    Ref<SceneObject> obj_LineSplitScreen_Part_02;
    bool splitScreenVertical = true;
    Ref<InventoryGlobalPrefs> inventoryItemList;
    Ref<InventoryCar> inventoryItemCar;
    // The race scene's page manager; pages are addressed by number.
    Ref<Menu_Manager> canvas_MainMenu;
    Ref<ui::EventSystem> eventSystem;
    Ref<ui::StandaloneInputModule> inputModule;
    Ref<SceneObject> buttonRestartGame_FirstSelectedObject;
    Ref<SceneObject> buttonNextPage_FirstSelectedObjectChampionship;
    Ref<SceneObject> buttonValidateLetter_FirstSelectedObject;
    Ref<SceneObject> Player1Position;
    Ref<SceneObject> Player1PositionPart2;
    Ref<SceneObject> Player2Position;
    Ref<SceneObject> Player2PositionPart2;
    Ref<SceneObject> Player1LapCounter;
    Ref<SceneObject> Player2LapCounter;
    float TimeBetweenCongratulationAndResultBoard = 2;
    // The time-trial name entry and leaderboard.
    Ref<LeaderboardSystem> leaderboard;
    Ref<SceneObject> canvasMobileInputs;
    // Default bindings data; the factory table is written when it is unset.
    Ref<DefaultInputsValues> defaultInputsValues;
    bool b_TuningZone = false;
    bool b_initDone = false;
    int howManyCarsInRace = 4;

    static void describe(FieldList<Game_Manager>& f);
    static void describeMethods(MethodList<Game_Manager>& m);

    void Awake() override;  // creation step
    void Start() override;  // first-frame step

    // Schedules the race set-up I_InitGame (it never waits).
    void InitGame();
    Sequence I_InitGame();
    // Builds list_Cars from the cars present in the scene.
    void CreateCarList();
    // Camera set-up of player 2, then player 1, for two local players.
    void InitSplitScreenPart1();
    void InitSplitScreenPart2();
    // Releases every car and starts the race clock.
    void RaceStart();
    // Called once by the lap counter when the local players are done.
    void RaceIsFinished();
    Sequence WinProcessARcade();
    Sequence WinProcessTimeTrial();
    // Writes the default bindings of players 1 and 2.
    void DefaultInputsParameters();
    void InputsData();
    void InputsNoData();
    void Pause() { b_Pause = !b_Pause; }

    // Test mode of the global preferences.
    bool testMode() const;
    // Height above a start position at which a car is placed.
    static constexpr float kStartHeight = 0.15f;

private:
    void findLapCounter();
    void showPage(int page) const;
    void setFocus(const Ref<SceneObject>& target) const;
    void setShown(const Ref<SceneObject>& object, bool shown) const;
    void setLapText(const Ref<SceneObject>& object, const std::string& text) const;
    void setupCameras();
    // The template for grid slot i, or nullptr (logged) when the car data has none.
    const SceneObject* carTemplate(int slot, int storedChoice) const;
    // Creates a car from `source`, named without "(Clone)".
    CarController* createCar(const SceneObject& source, SceneObject* startPosition);
    // Championship: the difficulty the championship prescribes for this track becomes the
    // stored "DifficultyChoise"; nothing changes without a manager or a catalogue entry.
    void storeChampionshipDifficulty();
    void createArcadeCars();
    void createTimeTrialCar();
    Sequence waitForResultBoard();
};

}  // namespace tarmac
