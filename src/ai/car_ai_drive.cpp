// CarAI's physics step: the obstacle and side-contact rays, steering towards the aim, the
// throttle and the stuck check. It allocates nothing: ray casts and flags only.
#include <cmath>

#include "ai/car_ai.hpp"
#include "ai/start_gap.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics_world.hpp"
#include "race/game_manager.hpp"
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
    if (sinceGo < start_gap::kWindow) sinceGo += time().deltaTime;
    const StepPose pose = readPose();
    checkObstacles(pose);
    turnLeftAndRight(pose);
    Acceleration();
    CheckCarLocalVelocity();
}

CarAI::StepPose CarAI::readPose() const {
    StepPose pose;
    const CarController* car = carController.get();
    if (const SceneObject* nose = car ? car->frontCapsuleCollider.get() : nullptr) {
        const Transform& n = nose->transform();
        pose.hasNose = true;
        pose.nose = n.position();
        pose.noseTurn = n.rotation();
    }
    return pose;
}

void CarAI::CheckObstacles() { checkObstacles(readPose()); }

void CarAI::TurnLeftAndRight() { turnLeftAndRight(readPose()); }

void CarAI::checkObstacles(const StepPose& pose) {
    Obstacles = "Null";
    const CarController* car = carController.get();
    const PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!car || !physics) return;

    // Forward rays from the nose and the front wheels; a later hit overrides an earlier one.
    if (pose.hasNose) {
        const Vec3 f = pose.noseTurn * kForward;
        const Vec3 r = pose.noseTurn * kRight;
        const float length = raycastLength;
        const SceneObject* frontRight = wheel(*car, 0);
        const SceneObject* frontLeft = wheel(*car, 1);
        const Vec3 rightOrigin = frontRight ? frontRight->transform().position() : Vec3(0);
        const Vec3 leftOrigin = frontLeft ? frontLeft->transform().position() : Vec3(0);
        auto cast = [&](const SceneObject* from, Vec3 origin, Vec3 direction, float maxDistance, const char* label) {
            if (!from) return false;
            const auto hit = physics->raycast(origin, direction, maxDistance, myLayerMask);
            if (!hit) return false;
            Obstacles = label;
            ObstacleDistance = hit->distance;
            return true;
        };
        auto ahead = [&] {
            const auto hit = physics->raycast(pose.nose, f, length, myLayerMask);
            if (!hit) return false;
            // The side of the wall's normal relative to the heading; a zero cross term (a wall
            // square to the heading) counts as positive.
            const Vec3 normal = hit->normal;
            const float cross = normal.x * f.z - normal.z * f.x;
            Obstacles = cross < 0 ? "Left" : "Right";
            ObstacleDistance = hit->distance;
            return true;
        };

        // In the order of precedence, the last ray first: the first that hits decides, and
        // the rays it would override are not cast. Ahead, then the left and the right
        // wheels straight on, each only if the one before missed; the diagonals always.
        if (!cast(frontLeft, leftOrigin, f - 0.4f * r, length * 0.7f, "Left") &&
            !cast(frontRight, rightOrigin, f + 0.4f * r, length * 0.7f, "Right") && !ahead() &&
            !cast(frontLeft, leftOrigin, f, length * 0.5f, "Left"))
            cast(frontRight, rightOrigin, f, length * 0.5f, "Right");
    }

    // Side contact: two short rays from the right-hand pivots, against every layer. The rear
    // one counts only once the front one has met a car.
    const SceneObject* front = obj_pivotCheckCarCollisionFrontRight.get();
    const SceneObject* rear = obj_pivotCheckCarCollisionRearRight.get();
    if (front && rear) {
        const Transform& ft = front->transform();
        const auto first = physics->raycast(ft.position(), ft.rotation() * (0.2f * kRight - kForward), 0.45f);
        if (first && first->object->compareTag("Car")) {
            const Transform& rt = rear->transform();
            const auto second = physics->raycast(rt.position(), rt.rotation() * (kForward + 0.2f * kRight), 0.45f);
            if (second && second->object->compareTag("Car")) {
                IsTouchingCar_OnHisRight = true;
                if (WaitBeforeTakingDecision == 0 && !isSequenceRunning(kGiveWaySequence)) {
                    SecondCarOnRight = second->object;
                    startSequence(kGiveWaySequence, Take_Decision_Because_Car_Touch_Other_Car_On_His_Right());
                }
                return;
            }
        }
    }
    IsTouchingCar_OnHisRight = false;
}

void CarAI::turnLeftAndRight(const StepPose& pose) {
    CarController* car = carController.get();
    const SceneObject* aim = Target.get();
    if (!car || !aim) return;

    const Transform& self = transform();
    const Vec3 from = pose.hasNose ? pose.nose : self.position();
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

    if (Obstacles == "Null" && sinceGo < start_gap::kWindow) keepOffTheCarAlongside(*car);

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
        car->b_btn_Acce = !keepsRoomAtTheStart();
        car->b_btn_Break = false;
    } else {
        b_DisableRotation = true;
        car->b_btn_Acce = false;
        car->b_btn_Break = true;
    }
}

bool CarAI::keepsRoomAtTheStart() const {
    if (sinceGo >= start_gap::kWindow) return false;
    const CarController* car = carController.get();
    const auto* gm = Game_Manager::instance.get();
    return car && gm && start_gap::carAhead(*car, gm->list_Cars);
}

void CarAI::keepOffTheCarAlongside(CarController& car) const {
    const auto* gm = Game_Manager::instance.get();
    const int side = gm ? start_gap::carAlongside(car, gm->list_Cars) : 0;
    if ((side == 1 && car.b_btn_Right) || (side == -1 && car.b_btn_Left)) {
        car.b_btn_Left = false;
        car.b_btn_Right = false;
    }
}

void CarAI::CheckCarLocalVelocity() {
    const CarController* car = carController.get();
    if (!car || b_Pause || car->raceIsFinished) return;
    const float v = car->_localVelovity();
    // A car waiting for room at the start is not stuck: it must not back up.
    if (v < 0.2f && !CheckCarVelocity && !b_endBackward && !car->b_CarIsRespawning && !keepsRoomAtTheStart()) {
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
