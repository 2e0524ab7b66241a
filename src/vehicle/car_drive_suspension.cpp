// The suspension part of the drive step: the spring-damper wheels on one ray each, and the
// height of each visible wheel over the ground it meets.
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/car_drive_step.hpp"

namespace tarmac {

namespace {

// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
float angleBetween(Vec3 u, Vec3 w) {
    const float denominator = std::sqrt(glm::dot(u, u) * glm::dot(w, w));
    if (denominator < 1e-15f) return 0;
    const float c = glm::clamp(glm::dot(u, w) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

Vec3 normalizedOrZero(Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0);
}

void setLocalY(Transform& t, float y) { t.setLocalPosition(Vec3(0, y, 0)); }

// The local height `t` gets when it is placed at world height `worldY` with its world x and z
// kept: the same as setting that world position and reading the local y back, without
// inverting the whole parent chain.
float localHeightAt(const Transform& t, float worldY) {
    const Vec3 local = t.localPosition();
    const Transform* parent = t.parent();
    if (!parent) return worldY;
    const Mat4& m = parent->localToWorld();
    const float worldNow = m[0][1] * local.x + m[1][1] * local.y + m[2][1] * local.z + m[3][1];
    // Row y, column y of the inverse of the parent's linear part: its cofactor over the
    // determinant, in the order a full 3 x 3 inverse computes them.
    const float determinant = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                              m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                              m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
    const float inverseYY = (m[0][0] * m[2][2] - m[2][0] * m[0][2]) * (1.0f / determinant);
    return local.y + (worldY - worldNow) * inverseYY;
}

// The slope under the body: 0 on level ground (or with no ground within 10 m), 90 degrees plus
// the inclination on a slope.
float slopeUnder(const PhysicsWorld& physics, const Transform& self, LayerMask mask) {
    float slope = 0;
    if (auto ground = physics.raycast(self.position(), -self.up(), 10, mask)) {
        const Vec3 n = ground->normal;
        slope = angleBetween(normalizedOrZero(kUp - n * glm::dot(n, kUp)), -kUp);
    }
    return slope;
}

// A visible wheel whose ray hit the ground `d` away: set once, no higher than the wheel's
// group, eased back up to its rest; right on the ground, at the group.
void placeVisibleWheel(Transform& visible, const RaycastHit& hit, float lift, float rest, float h) {
    const float d = hit.distance;
    if (d > 0.1f) {
        const float y = localHeightAt(visible, hit.point.y - 0.03f + lift);
        float placed = y > 0 ? 0.0f : y;
        if (y <= rest) placed = moveTowards(y, rest, h);
        setLocalY(visible, placed);
    } else {
        setLocalY(visible, 0);
    }
}

}  // namespace

// Suspension: one ray per wheel; a wheel on the ground pushes the body up with its spring and
// damper and is counted. A wheel on a wall stops the drive for the step and ends the loop.
void CarController::holdOnWheels(const DriveStep& step) {
    const PhysicsWorld* physics = step.physics;
    const float h = step.h;
    NumberOfWheelThatTouchGround = 0;
    StopAcceleration = false;
    // The slope under the body is only used by a slow car coasting: the ray is cast then.
    const float speed = step.speed;
    const bool coasting = speed < 2 && Input_Acceleration == 0 && !(speed < 0.5f);
    bool slopeWanted = coasting;
    float slope = 0;
    for (std::size_t i = 0; i < RayCastWheels.size() && physics; ++i) {
        SceneObject* wheel = RayCastWheels[i].get();
        if (!wheel) continue;
        const Transform& wt = wheel->transform();
        const Vec3 origin = wt.position();
        const Vec3 wheelUp = wt.up();
        Transform* visible = i < Wheel_X_Rotate.size() && Wheel_X_Rotate[i] ? &Wheel_X_Rotate[i]->transform() : nullptr;
        const float rest = i < Wheel_X_RefLocalPosition.size() ? Wheel_X_RefLocalPosition[i] : 0.0f;
        const auto hit = physics->raycast(origin, -wheelUp, dis, myLayerMask);
        if (!hit) {
            if (visible) setLocalY(*visible, moveTowards(visible->localPosition().y, rest, h));
            continue;
        }
        compressSpring(i, hit->distance, h);
        if (slopeWanted) {  // once per step where it is used
            slopeWanted = false;
            slope = slopeUnder(*physics, step.self, myLayerMask);
        }
        blendSpringDirection(speed, coasting, slope, h);
        step.body.addForceAtPosition((wheelUp * Slide_01 + kUp * Slide_02) * (springforce2[i] + damperForce2[i]), origin);

        if (hit->object && hit->object->compareTag("Wall")) {
            StopAcceleration = true;
            break;
        }
        if (visible) placeVisibleWheel(*visible, *hit, i < 2 ? offsetWheelFront : offsetWheelRear, rest, h);
        ++NumberOfWheelThatTouchGround;
    }
}

// Wheel i's ray hit the ground `d` away: its compression, and the spring and damper forces.
void CarController::compressSpring(std::size_t i, float d, float h) {
    previous_Length2[i] = current_Length2[i];
    current_Length2[i] = restLength - d;
    springVelocity2[i] = (current_Length2[i] - previous_Length2[i]) / h;
    springforce2[i] = springConstant * current_Length2[i];
    damperForce2[i] = damperConstant * springVelocity2[i];
}

// The direction the springs push along: a car at rest is held up along world up (it does not
// creep down a slope), a slow coasting one along a blend set by the slope, a moving one along
// its own up.
void CarController::blendSpringDirection(float speed, bool coasting, float slope, float h) {
    if (speed < 2 && Input_Acceleration == 0 && speed < 0.5f) {
        Slide_03 = moveTowards(Slide_03, 1, h);
        const float rate = 0.1f * h * curve_01.evaluate(Slide_03);
        Slide_01 = moveTowards(Slide_01, 0, rate);
        Slide_02 = moveTowards(Slide_02, 1, rate);
    } else if (coasting) {
        const float r = (slope - 90) / 90;
        Slide_01 = moveTowards(Slide_01, 1 - r, 0.1f * h);
        Slide_02 = moveTowards(Slide_02, r, 0.1f * h);
        Slide_03 = 0;
    } else {
        Slide_03 = moveTowards(Slide_03, 1, h);
        const float rate = 0.5f * h * curve_01.evaluate(Slide_03);
        Slide_01 = moveTowards(Slide_01, 1, rate);
        Slide_02 = moveTowards(Slide_02, 0, rate);
    }
}

}  // namespace tarmac
