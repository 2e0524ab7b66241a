#include "app/online_autopilot.hpp"

#include "ai/car_ai.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::app {

void OnlineAutopilot::Update() {
    if (driver_) return;
    const auto* session = Game_Manager::instance.get();
    const auto* race = GameManager_KVR_Tessel::Instance.get();
    const auto* roster = carListQXN_KVR::instance.get();
    if (!session || !session->b_initDone || !race || !roster) return;
    CarController* car = race->carOf(roster->playerNameThisComputer);
    CarAI* ai = car ? car->get<CarAI>() : nullptr;
    if (!ai || ai->enabled()) return;
    // The driver's aim and draws follow the car's race number, set when the race was set up.
    ai->Start();
    driver_ = ai;
}

void OnlineAutopilot::FixedUpdate() {
    if (CarAI* ai = driver_.get(); ai && !ai->enabled()) ai->FixedUpdate();
}

}  // namespace tarmac::app
