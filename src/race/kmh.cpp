/*
 * Writes the speeds of the first two cars in the manager's list into the race view's texts,
 * looking the cars up afresh at each update.
 */
#include "race/kmh.hpp"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void KMH::describe(FieldList<KMH>& f) {
    f.field<&KMH::gManager>("gManager");
    f.field<&KMH::txtP1>("txtP1");
    f.field<&KMH::txtP2>("txtP2");
}

namespace {

// Checks the bound before indexing, so a race with one car yields null for slot 1 instead of
// reading past the list.
CarController* carInSlot(const Game_Manager& manager, std::size_t slot) {
    return slot < manager.list_Cars.size() ? manager.list_Cars[slot].get() : nullptr;
}

// The read-out is a whole number already; it is written without a fraction.
std::string speedText(const CarController& car) {
    // Converting NaN or infinity to an integer is undefined, so such speeds are shown as 0.
    const float kmh = car.KVR_KMH();
    return fmt::format("KMH: {}", std::isfinite(kmh) ? static_cast<long long>(kmh) : 0LL);
}

}  // namespace

void KMH::Update() {
    const Game_Manager* manager = gManager.get();
    if (!manager) return;
    if (auto* first = carInSlot(*manager, 0); first && txtP1) txtP1->text = speedText(*first);
    const auto* secondCamera = manager->cam_P2.get();
    if (auto* second = carInSlot(*manager, 1);
        second && txtP2 && secondCamera && secondCamera->object().activeInHierarchy())
        txtP2->text = speedText(*second);
}

}  // namespace tarmac
