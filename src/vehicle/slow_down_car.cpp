/*
 * Damps the car's velocity while a ray from refObj meets something on myLayer. Start looks up the
 * CarController, and FixedUpdate does nothing while that, its rigid body or refObj is unset.
 */
#include "vehicle/slow_down_car.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void SlowDownCar::describe(FieldList<SlowDownCar>& f) {
    f.field<&SlowDownCar::refObj>("refObj");
    f.field<&SlowDownCar::carControl>("carControl");
    f.field<&SlowDownCar::rayDistance>("rayDistance");
    f.field<&SlowDownCar::myLayer>("myLayer");
}

void SlowDownCar::Start() {
    SceneObject* car = &object();
    // The climb stops early when the hierarchy is too short, which leaves carControl empty.
    for (int level = 0; level < 3 && car; ++level) car = car->parent();
    carControl = car ? car->get<CarController>() : nullptr;
}

void SlowDownCar::FixedUpdate() {
    if (!refObj || !carControl || !carControl->rb) return;
    // Reversing away is never damped, so the ray is cast only for a car that goes forwards.
    if (!carControl->b_CarMoveForward) return;
    const PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    const Transform& sensor = refObj->transform();
    if (physics->raycast(sensor.position(), sensor.forward(), rayDistance, myLayer)) {
        Rigidbody& body = *carControl->rb;
        // The whole vector shrinks, sideways and vertical parts included: 10 m/s becomes 9, then
        // 8.1 on the next step.
        body.setVelocity(body.velocity() * 0.9f);
    }
}

}  // namespace tarmac
