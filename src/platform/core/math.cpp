#include "platform/core/math.hpp"

#include <cmath>

namespace tarmac {

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w = 0.0f;
    return w;
}

Quat quatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    // Angles of zero turn nothing: most calls set one or two of the three, so those rotations
    // (and their products) are left out.
    Quat q(1, 0, 0, 0);
    bool any = false;
    auto turn = [&](float angle, Vec3 axis) {
        if (angle == 0) return;
        const Quat a = glm::angleAxis(angle, axis);
        q = any ? q * a : a;
        any = true;
    };
    turn(r.y, kUp);
    turn(r.x, kRight);
    turn(r.z, kForward);
    return q;
}

Vec3 eulerFromQuat(Quat rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[col][row]. For R = Ry * Rx * Rz, row 1 col 2 is -sin(x).
    const float m12 = m[2][1];
    const float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        z = 0.0f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance) {
    const Vec3 gap = to - from;
    const float length = glm::length(gap);
    if (length <= maxDistance || length == 0.0f) return to;
    return from + gap / length * maxDistance;
}

}  // namespace tarmac
