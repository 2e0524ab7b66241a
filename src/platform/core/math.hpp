#pragma once
// Vector and rotation helpers in the engine's conventions: x right, y up, z forward;
// Euler angles in degrees, applied about z, then x, then y.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tarmac {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees (z first, then x, then y).
Quat quatFromEuler(Vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 eulerFromQuat(Quat rotation);
// Rotation whose forward is `forward` and whose up leans towards `up`; identity for a zero forward.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// Wraps an angle in degrees into [0, 360).
float wrapDegrees(float degrees);

// Moves `current` towards `target` by at most `maxDelta`, landing exactly on it when within reach.
// Inline: the drive step and the CPU driver call it dozens of times per car and step.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// The same for a point: moves `from` towards `to` by at most `maxDistance`.
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDistance);

}  // namespace tarmac
