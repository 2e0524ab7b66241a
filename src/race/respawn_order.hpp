#pragma once
// The respawn queue on "RespawnOrderList": the first car to claim a checkpoint may move onto
// it at once; later cars claiming the same checkpoint wait until the one before has driven
// off (UpdateCarToRespawn).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarController;
class Collider;

class respawnOrder : public Component {
    TARMAC_COMPONENT(respawnOrder)
    // Parallel lists, one entry per waiting car, in arrival order.
    std::vector<Ref<CarController>> carList;
    std::vector<Ref<SceneObject>> checkPointNumber;
    std::vector<bool> canMove;
    // Checkpoint numbers currently reserved, each at most once.
    std::vector<int> listNumber;

    static void describe(FieldList<respawnOrder>& f);

    // Enqueues a car for a checkpoint (a scene object named by its number).
    void KVR_AddCarToRespawnList(CarController& newCar, SceneObject* checkpoint);
    // The car's turn has come: it may move onto its checkpoint.
    bool carCanGoToRespawnPosition(const CarController& newCar);
    // Another car's body is inside the car's respawn box.
    bool carCanRespawn(const CarController& newCar) const;
    // Releases the car's reservation and hands its checkpoint to the next waiting car.
    bool UpdateCarToRespawn(const CarController& newCar);

    // Half extents of the box that must be free of other cars before a car re-activates:
    // sideways, up, lengthwise, in the car's own axes.
    static constexpr Vec3 kRespawnBoxHalfExtents{0.1f, 0.5f, 0.5f};

private:
    // A checkpoint's number, from its name; false when the name is not a decimal number.
    static bool checkpointNumber(const SceneObject* checkpoint, int& number);
    void removeEntry(std::size_t index);
    // Entries of cars that no longer exist give their reservation on.
    void dropVanishedCars();
    void handOver(int number);

    // Scratch list of the overlap query, reused so the check allocates nothing.
    mutable std::vector<Collider*> overlaps_;
};

}  // namespace tarmac
