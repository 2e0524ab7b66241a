/*
 * Reserves numbered checkpoints for cars waiting to respawn, so that claims on the same one are
 * served in turn. KVR_AddCarToRespawnList queues a car and either reserves the checkpoint or
 * leaves the car waiting. carCanGoToRespawnPosition tells whether its turn has come, and
 * UpdateCarToRespawn must follow to pass the reservation on. carList, checkPointNumber and canMove
 * change together at the same index.
 */
#include "race/respawn_order.hpp"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/core/core.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void respawnOrder::describe(FieldList<respawnOrder>& f) {
    f.field<&respawnOrder::carList>("carList");
    f.field<&respawnOrder::checkPointNumber>("checkPointNumber");
    f.field<&respawnOrder::canMove>("canMove");
    f.field<&respawnOrder::listNumber>("listNumber");
}

// The whole name must be the number, apart from one leading plus sign, which from_chars would
// reject: "12" and "+12" give 12, while "12a", "+" and an empty name fail.
bool respawnOrder::checkpointNumber(const SceneObject* checkpoint, int& number) {
    if (!checkpoint) return false;
    const std::string& name = checkpoint->name();
    const char* first = name.data();
    const char* last = name.data() + name.size();
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, number);
    return error == std::errc() && end == last && first != last;
}

// Erasing shifts later entries down by one, so a loop that calls this must look at the same index
// again.
void respawnOrder::removeEntry(std::size_t index) {
    carList.erase(carList.begin() + static_cast<std::ptrdiff_t>(index));
    checkPointNumber.erase(checkPointNumber.begin() + static_cast<std::ptrdiff_t>(index));
    canMove.erase(canMove.begin() + static_cast<std::ptrdiff_t>(index));
}

// The first match is the car that has waited longest. If nobody waits, the number stays free for
// the next arrival. Callers remove the old holder first, or it could be found again.
void respawnOrder::handOver(int number) {
    for (std::size_t k = 0; k < carList.size(); ++k) {
        int other = 0;
        if (checkpointNumber(checkPointNumber[k].get(), other) && other == number) {
            canMove[k] = true;
            listNumber.push_back(number);
            return;
        }
    }
}

void respawnOrder::dropVanishedCars() {
    for (std::size_t k = 0; k < carList.size();) {
        if (carList[k]) {
            ++k;
            continue;
        }
        // These values must be read before removeEntry, because index k then names the next car.
        const bool held = canMove[k];
        int number = 0;
        const bool numbered = checkpointNumber(checkPointNumber[k].get(), number);
        removeEntry(k);
        if (held && numbered) {
            auto it = std::find(listNumber.begin(), listNumber.end(), number);
            if (it != listNumber.end()) {
                listNumber.erase(it);
                handOver(number);
            }
        }
    }
}

void respawnOrder::KVR_AddCarToRespawnList(CarController& newCar, SceneObject* checkpoint) {
    dropVanishedCars();
    carList.emplace_back(newCar);
    checkPointNumber.emplace_back(checkpoint);
    canMove.push_back(true);
    int number = 0;
    if (!checkpointNumber(checkpoint, number)) {
        // Such a checkpoint takes no part in the reservations: the car may go at once.
        log().error("KVR Creator : checkpoints must be named by their number (" +
                    (checkpoint ? "\"" + checkpoint->name() + "\"" : std::string("no checkpoint")) + ")");
        return;
    }
    // Example: if two cars claim checkpoint 7, the first adds 7 to listNumber; the second finds it
    // there and waits with canMove false.
    if (std::find(listNumber.begin(), listNumber.end(), number) != listNumber.end()) canMove.back() = false;
    else listNumber.push_back(number);
}

bool respawnOrder::carCanGoToRespawnPosition(const CarController& newCar) {
    dropVanishedCars();
    for (std::size_t k = 0; k < carList.size(); ++k)
        if (carList[k].get() == &newCar && canMove[k]) return true;
    return false;
}

bool respawnOrder::carCanRespawn(const CarController& newCar) const {
    auto* physics = engine().service<PhysicsWorld>();
    if (!physics) return false;
    const Transform& t = newCar.transform();
    int others = 0;
    physics->overlapBox(t.position(), kRespawnBoxHalfExtents, t.rotation(), LayerMask::all(), overlaps_);
    for (const Collider* collider : overlaps_) {
        // A collider counts for the car it belongs to: its own object or an ancestor tagged "Car".
        const SceneObject* owner = &collider->object();
        while (owner && !owner->compareTag("Car")) owner = owner->parent();
        if (owner && owner != &newCar.object()) ++others;
    }
    // Hits are counted per collider, so one car may count several times; only zero or not matters.
    return others > 0;
}

bool respawnOrder::UpdateCarToRespawn(const CarController& newCar) {
    // A car queued more than once loses each of its entries; one that handOver promotes during the
    // loop is released when the loop reaches it.
    for (std::size_t k = 0; k < carList.size();) {
        if (carList[k].get() != &newCar) {
            ++k;
            continue;
        }
        const bool held = canMove[k];
        int number = 0;
        const bool numbered = checkpointNumber(checkPointNumber[k].get(), number);
        removeEntry(k);
        // Only the entry that held the reservation hands the checkpoint on.
        if (!held || !numbered) continue;
        auto it = std::find(listNumber.begin(), listNumber.end(), number);
        if (it == listNumber.end()) continue;
        listNumber.erase(it);
        handOver(number);
    }
    return true;
}

}  // namespace tarmac
