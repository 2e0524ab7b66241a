#pragma once
// Plain values read from JSON in the forms the data files use. Each returns nothing when the
// value does not have that form; the caller reports what was expected.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

// An integral number within 32 bits (2.0 counts, 2.5 does not).
std::optional<std::int64_t> integralNumber(const nlohmann::json& value);
std::optional<int> intValue(const nlohmann::json& value);
// Any finite number.
std::optional<float> floatValue(const nlohmann::json& value);
// [x, y], [x, y, z], [x, y, z, w]: exactly that many numbers.
std::optional<Vec2> vec2Value(const nlohmann::json& value);
std::optional<Vec3> vec3Value(const nlohmann::json& value);
std::optional<Vec4> vec4Value(const nlohmann::json& value);
// [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
std::optional<Vec4> colourValue(const nlohmann::json& value);
// Euler angles in degrees [x, y, z] (applied z, x, y) or {"x", "y", "z", "w"}; normalised.
std::optional<Quat> rotationValue(const nlohmann::json& value);
// [x, y, z, w], normalised; nothing for a zero quaternion.
std::optional<Quat> quatArrayValue(const nlohmann::json& value);
// An integer bit mask (negative 32-bit values give their bit pattern, -1 is every layer) or
// {"layers": [n, ...]} with n in 0..31.
std::optional<LayerMask> layerMaskValue(const nlohmann::json& value);
// A tangent: a number, or "inf" / "-inf" for a step.
std::optional<float> tangentValue(const nlohmann::json& value);

}  // namespace tarmac
