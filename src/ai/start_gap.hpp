#pragma once
// The room a CPU driver leaves a player's car at the start: while the field is still bunched
// up behind the line, a CPU car lifts off the throttle when a player's car sits in the lane
// just ahead of its nose, so that its launch from the grid (full throttle at once) does not run
// into it, and it does not steer into a player's car running alongside.
#include <span>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class CarController;
class Transform;

namespace start_gap {

// Seconds after "GO!" during which a CPU car keeps its distance this way.
inline constexpr float kWindow = 6.0f;
// The lane ahead: from just behind the car's centre to this far in front of it (m), and this
// far either side of its centre line (m). A car is about 1 m long and 0.5 m wide.
inline constexpr float kReach = 2.2f;
inline constexpr float kHalfWidth = 0.75f;

// Alongside: within this far before or behind the car's centre (m) and this far to its side.
inline constexpr float kAlongside = 1.2f;
inline constexpr float kSideReach = 1.6f;

// Whether the point `other` (world space) lies in the lane ahead of `self`, or alongside it
// and level with it or ahead.
bool inLaneAhead(const Transform& self, Vec3 other);

// Whether a player's car of `cars` other than `me` lies in the lane ahead of `me`.
bool carAhead(const CarController& me, std::span<const Ref<CarController>> cars);

// The side of `self` on which the point `other` lies alongside: 1 on the right, -1 on the
// left, 0 when it is not alongside.
int sideAlongside(const Transform& self, Vec3 other);

// The side of `me` on which a player's car of `cars` runs alongside (as sideAlongside); a
// CPU car does not steer into it.
int carAlongside(const CarController& me, std::span<const Ref<CarController>> cars);

}  // namespace start_gap
}  // namespace tarmac
