#pragma once
// The race's referee on "StartLine_lapCounter": per grid slot the lap count, progress,
// finishing time, finish flag and race position; the race clock; the ranking and the HUD's
// position and lap texts; the finish rule that ends the race for the local players.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/ui/text.hpp"
#include "race/inventory_car.hpp"

namespace tarmac {

class CarController;
class CarPathFollow;
class Game_Manager;
class GameManager_KVR_Tessel;

class LapCounter : public Component {
    TARMAC_COMPONENT(LapCounter)
    Ref<Game_Manager> gameManager;
    bool b_Pause = false;
    // Lap texts and finish detection; replaced by InventoryCar.b_LapCounter.
    bool b_ActivateLapCounter = true;
    int lapNumber = 3;
    // Per grid slot (index = playerNumber - 1).
    std::vector<Ref<CarPathFollow>> car;
    std::vector<Ref<CarController>> carController;
    std::vector<float> carProgressDistance;
    std::vector<int> carLap;
    std::vector<float> carTime;
    std::vector<bool> raceFinished;
    std::vector<int> carPosition;
    // Race clock in seconds; runs while startTimer is set (by Game_Manager.RaceStart).
    float Timer = 0;
    bool startTimer = false;
    Ref<WaypointCircuit> Track;
    float trackLengthReference = 0;
    Ref<ui::Text> Txt_P1;
    Ref<ui::Text> Txt_P2;
    Ref<ui::Text> Txt_Timer;
    Ref<ui::Text> Txt_P1_Lap;
    Ref<ui::Text> Txt_P2_Lap;
    float RefreshPosTime_ = 0.2f;
    float RefreshPositionTimer = 0;
    bool player2IsManageByCPU = true;
    bool initDone = false;
    Ref<InventoryCar> inventoryItemCar;
    bool b_Multiplayer = false;
    // The online race manager, found on "GM_Tessel".
    Ref<GameManager_KVR_Tessel> gManagerTessel;

    // A car's progress in thousandths of a distance unit, for the ranking.
    struct progressionCompare {
        Ref<CarPathFollow> car;
        std::int64_t total = 0;
        int slot = 0;
    };

    static void describe(FieldList<LapCounter>& f);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Online_InitLapCOunter();
    // Fills car and carController from the cars of the scene.
    void InitCar();
    // Ranks every slot and writes the position texts.
    void positionOnRace();
    // Advances the race clock and writes its text.
    void F_Timer();
    void Pause() { b_Pause = !b_Pause; }
    // Called by the path followers at each lap change; nothing to do here.
    void displayLap(CarPathFollow&) {}
    void CheckIfNextTrackMustBeUnlocked() {}

    // The number of grid slots the lists are sized to.
    int slotCount() const { return static_cast<int>(raceFinished.size()); }

private:
    Sequence I_Init();
    void resolveFinishedTies();
    void carCrossedLine(SceneObject& carObject);
    // Online: the car is one of the race's human cars and this client drives it.
    bool ownCarOnline(const CarController* controller) const;
    void rankOnline(int rank, int slot, bool refresh);
    void finishOnline(int slot, SceneObject& carObject);
    int slotOf(const CarPathFollow& follower) const;

    // Reused every frame so that the ranking allocates nothing.
    std::vector<progressionCompare> ranking_;
};

}  // namespace tarmac
