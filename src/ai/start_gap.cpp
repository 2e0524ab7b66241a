#include "ai/start_gap.hpp"

#include <cmath>

#include "ai/car_ai.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::start_gap {

bool inLaneAhead(const Transform& self, Vec3 other) {
    const Vec3 local = self.inverseTransformPoint(other);
    // From a little behind the centre: a car alongside and a little ahead still counts; so does
    // one level with the car or ahead of it a lane across, which the car lets go first.
    const bool inLane = local.z > -0.3f && local.z < kReach && std::fabs(local.x) < kHalfWidth;
    const bool besideAhead = local.z >= 0 && local.z < kAlongside && std::fabs(local.x) < kSideReach;
    return inLane || besideAhead;
}

namespace {

// A player's car: one its CPU driver does not drive. Only these are given room; the CPU
// drivers hold their lines among themselves.
bool playerDriven(const CarController& car) {
    const CarAI* ai = car.get<CarAI>();
    return !ai || !ai->enabled();
}

}  // namespace

bool carAhead(const CarController& me, std::span<const Ref<CarController>> cars) {
    const Transform& self = me.transform();
    for (const auto& other : cars) {
        const CarController* car = other.get();
        if (!car || car == &me || car->b_CarIsRespawning || !playerDriven(*car)) continue;
        if (inLaneAhead(self, car->transform().position())) return true;
    }
    return false;
}

int sideAlongside(const Transform& self, Vec3 other) {
    const Vec3 local = self.inverseTransformPoint(other);
    if (std::fabs(local.z) >= kAlongside || std::fabs(local.x) >= kSideReach) return 0;
    return local.x > 0 ? 1 : -1;
}

int carAlongside(const CarController& me, std::span<const Ref<CarController>> cars) {
    const Transform& self = me.transform();
    for (const auto& other : cars) {
        const CarController* car = other.get();
        if (!car || car == &me || car->b_CarIsRespawning || !playerDriven(*car)) continue;
        if (const int side = sideAlongside(self, car->transform().position())) return side;
    }
    return 0;
}

}  // namespace tarmac::start_gap
