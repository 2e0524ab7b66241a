// CarController::CheckSurface: takes over the grip values of the surface under the car.
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/grip_datas.hpp"

namespace tarmac {

namespace {

void copySurface(CarController& car, const _Surface& s) {
    car.CoeffZWhenCarIsSlow = s.CoeffZWhenCarIsSlow;
    car.GripForward = s.GripForward;
    car.BrakeForce = s.BrakeForce;
    car.SlideCoeff = s.SlideCoeff;
    car.SlideEulerAngleY = s.SlideEulerAngleY;
}

}  // namespace

void CarController::CheckSurface() {
    if (!gripSurface) return;
    const PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    const auto hit = physics->raycast(transform().position(), -kUp, 10);
    if (!hit || !hit->object) return;
    const auto& surfaces = gripSurface->listOfSurface;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        if (surfaces[i]._Tag != hit->tag()) continue;
        if (static_cast<int>(i) != LastSuface) copySurface(*this, surfaces[i]);
        LastSuface = static_cast<int>(i);
        return;
    }
    // Unlisted ground falls back to the first surface, copied once.
    if (LastSuface != 0 && !surfaces.empty()) {
        copySurface(*this, surfaces[0]);
        LastSuface = 0;
    }
}

}  // namespace tarmac
