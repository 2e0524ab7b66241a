// CarAI's physics step: the obstacle and side-contact rays, steering towards the aim, the
// throttle and the stuck check. It allocates nothing: ray casts and flags only.
#include <cmath>

#include "ai/car_ai.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

namespace {

// Unsigned angle in degrees between two vectors of the ground plane (their x and z); 0 when
// either is (nearly) zero.
float groundAngle(Vec3 u, Vec3 w) {
    const Vec2 a(u.x, u.z);
    const Vec2 b(w.x, w.z);
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f) return 0;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f)));
}

// The ray cast of a wheel object, when the car has that wheel.
const SceneObject* wheel(const CarController& car, std::size_t i) {
    return i < car.RayCastWheels.size() ? car.RayCastWheels[i].get() : nullptr;
}

void steerLeft(CarController& car) {
    car.b_btn_Left = true;
    car.b_btn_Right = false;
}

void steerRight(CarController& car) {
    car.b_btn_Right = true;
    car.b_btn_Left = false;
}

}  // namespace

void CarAI::FixedUpdate() {
    if (b_Impact) return;
    CarController* car = carController.get();
    if (!car) return;
    if (car->b_CarIsRespawning || car->b_CountdownActivate) {
        if (car->b_btn_Acce || car->b_btn_Break) {
            car->b_btn_Acce = false;
            car->b_btn_Break = false;
        }
        return;
    }
    CheckObstacles();
    TurnLeftAndRight();
    Acceleration();
    CheckCarLocalVelocity();
}

void CarAI::CheckObstacles() {
    Obstacles = "Null";
    const CarController* car = carController.get();
    const PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!car || !physics) return;

    // Forward rays from the nose and the front wheels; a later hit overrides an earlier one.
    if (const SceneObject* nose = car->frontCapsuleCollider.get()) {
        const Transform& n = nose->transform();
        const Quat turn = n.rotation();
        const Vec3 f = turn * kForward;
        const Vec3 r = turn * kRight;
        const float length = raycastLength;
        const SceneObject* frontRight = wheel(*car, 0);
        const SceneObject* frontLeft = wheel(*car, 1);
        auto cast = [&](const SceneObject* from, Vec3 direction, float maxDistance, const char* label) {
            if (!from) return false;
            const auto hit = physics->raycast(from->transform().position(), direction, maxDistance, myLayerMask);
            if (!hit) return false;
            Obstacles = label;
            ObstacleDistance = hit->distance;
            return true;
        };

        bool hit = false;
        if (const auto ahead = physics->raycast(n.position(), f, length, myLayerMask)) {
            // The side of the wall's normal relative to the heading; a zero cross term (a wall
            // square to the heading) counts as positive.
            const Vec3 normal = ahead->normal;
            const float cross = normal.x * f.z - normal.z * f.x;
            Obstacles = cross < 0 ? "Left" : "Right";
            ObstacleDistance = ahead->distance;
            hit = true;
        }
        if (!hit) hit = cast(frontLeft, f, length * 0.5f, "Left");
        if (!hit) cast(frontRight, f, length * 0.5f, "Right");
        cast(frontRight, f + 0.4f * r, length * 0.7f, "Right");
        cast(frontLeft, f - 0.4f * r, length * 0.7f, "Left");
    }

    // Side contact: two short rays from the right-hand pivots, against every layer.
    const SceneObject* front = obj_pivotCheckCarCollisionFrontRight.get();
    const SceneObject* rear = obj_pivotCheckCarCollisionRearRight.get();
    if (front && rear) {
        const Quat ft = front->transform().rotation();
        const Quat rt = rear->transform().rotation();
        const auto first = physics->raycast(front->transform().position(), ft * (0.2f * kRight - kForward), 0.45f);
        const auto second = physics->raycast(rear->transform().position(), rt * (kForward + 0.2f * kRight), 0.45f);
        if (first && second && first->object->compareTag("Car") && second->object->compareTag("Car")) {
            IsTouchingCar_OnHisRight = true;
            if (WaitBeforeTakingDecision == 0 && !isSequenceRunning(kGiveWaySequence)) {
                SecondCarOnRight = second->object;
                startSequence(kGiveWaySequence, Take_Decision_Because_Car_Touch_Other_Car_On_His_Right());
            }
            return;
        }
    }
    IsTouchingCar_OnHisRight = false;
}

void CarAI::TurnLeftAndRight() {
    CarController* car = carController.get();
    const SceneObject* aim = Target.get();
    if (!car || !aim) return;

    const Transform& self = transform();
    const SceneObject* nose = car->frontCapsuleCollider.get();
    const Vec3 from = nose ? nose->transform().position() : self.position();
    const Vec3 d = aim->transform().position() - from;
    const Quat turn = self.rotation();
    const Vec3 forward = turn * kForward;
    angle = groundAngle(d, forward);
    const float s = AngleDir(forward, d, turn * kUp);

    if (b_contactWithOtherCar) return;

    float g = 0;
    if (b_DisableRotation) {
        if (Obstacles == "Right") steerRight(*car);
        else steerLeft(*car);
        g = 2;
    } else {
        g = angle / 15;
        if (Obstacles == "Left") {
            steerRight(*car);
        } else if (Obstacles == "Right") {
            steerLeft(*car);
        } else if (s == 1 && std::fabs(angle) > 2) {
            steerRight(*car);
        } else if (s == -1 && std::fabs(angle) > 2) {
            steerLeft(*car);
        } else {
            car->b_btn_Left = false;
            car->b_btn_Right = false;
        }
    }

    const float rate = offsetRandomEulerAngle + static_cast<float>(CarAIEulerRotation);
    if (Obstacles == "Null") {
        smoothAvoid = moveTowards(smoothAvoid, 1, 0.5f * time().deltaTime);
        car->eulerAngleVelocity.y = smoothAvoid * g * rate;
    } else {
        smoothAvoid = 0;
        const float closeness = raycastLength > 0 ? 1 - ObstacleDistance / raycastLength : 1;
        car->eulerAngleVelocity.y = curveOvaidObstacle.evaluate(closeness) * rate * (car->b_UseSlidingSystem ? 0.1f : 9.0f);
    }
}

void CarAI::Acceleration() {
    CarController* car = carController.get();
    if (!car || b_Pause || b_contactWithOtherCar) return;
    if (CarMoveForward) {
        b_DisableRotation = false;
        car->b_btn_Acce = true;
        car->b_btn_Break = false;
    } else {
        b_DisableRotation = true;
        car->b_btn_Acce = false;
        car->b_btn_Break = true;
    }
}

void CarAI::CheckCarLocalVelocity() {
    const CarController* car = carController.get();
    if (!car || b_Pause || car->raceIsFinished) return;
    const float v = car->_localVelovity();
    if (v < 0.2f && !CheckCarVelocity && !b_endBackward && !car->b_CarIsRespawning) {
        startSequence(kStuckSequence, WaitBeforeGoBackward());
    } else if (v >= 0.2f && CheckCarVelocity) {
        // A back-up ends as soon as the car moves again.
        if (b_endBackward) stopSequence(kStuckSequence);
        b_DisableRotation = false;
        CarMoveForward = true;
        b_endBackward = false;
    }
}

}  // namespace tarmac
