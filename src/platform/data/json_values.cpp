/*
 * Converts single JSON values to numbers, vectors, colours, rotations, layer masks and tangents,
 * all or nothing: one bad component refuses the whole value. The functions build on each other,
 * with floatValue under the vectors, the vectors under colours and rotations, and integralNumber
 * under integers and masks. They keep no state and report nothing themselves.
 */
#include "platform/data/json_values.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace tarmac {
namespace {

template <int N>
std::optional<glm::vec<N, float>> vectorValue(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != N) return std::nullopt;
    glm::vec<N, float> out{};
    for (int i = 0; i < N; ++i) {
        auto f = floatValue(value[static_cast<std::size_t>(i)]);
        if (!f) return std::nullopt;
        out[i] = *f;
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The size counts the '#': 7 characters give three channels and alpha stays 1, 9 give four.
// "#FF8000" becomes 255/255 = 1, 128/255 = about 0.502, 0 and alpha 1.
std::optional<Vec4> hexColour(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    Vec4 out{0, 0, 0, 1};
    const std::size_t channels = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < channels; ++i) {
        const int hi = hexDigit(text[1 + 2 * i]);
        const int lo = hexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return out;
}

}  // namespace

std::optional<std::int64_t> integralNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            // Tested before the cast, since a larger unsigned value would turn negative.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
            return static_cast<std::int64_t>(u);
        }
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Within ±2^53 a double holds integers exactly; beyond that it is surely out of range.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9007199254740992.0) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

std::optional<int> intValue(const nlohmann::json& value) {
    auto n = integralNumber(value);
    // The range test must come before the narrowing cast: 3000000000 is integral but does not fit,
    // so it gives nothing.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<float> floatValue(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // Values beyond the float range, such as 1e39, are refused, because converting them to float
    // would be undefined.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<Vec2> vec2Value(const nlohmann::json& value) { return vectorValue<2>(value); }
std::optional<Vec3> vec3Value(const nlohmann::json& value) { return vectorValue<3>(value); }
std::optional<Vec4> vec4Value(const nlohmann::json& value) { return vectorValue<4>(value); }

std::optional<Vec4> colourValue(const nlohmann::json& value) {
    if (value.is_string()) return hexColour(value.get<std::string>());
    return vec4Value(value);
}

std::optional<Quat> quatArrayValue(const nlohmann::json& value) {
    auto v = vec4Value(value);
    // A length near zero has no direction, and normalising it would divide by almost nothing.
    if (!v || glm::length(*v) < 1e-6f) return std::nullopt;
    // The constructor takes w first, while the JSON array has it last.
    return glm::normalize(Quat(v->w, v->x, v->y, v->z));
}

std::optional<Quat> rotationValue(const nlohmann::json& value) {
    if (value.is_array()) {
        auto euler = vec3Value(value);
        if (!euler) return std::nullopt;
        return quatFromEuler(*euler);
    }
    // With exactly four members required and all four names looked up below, an unknown key cannot
    // slip through.
    if (!value.is_object() || value.size() != 4) return std::nullopt;
    Vec4 v{};
    const char* names[] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i) {
        auto it = value.find(names[i]);
        if (it == value.end()) return std::nullopt;
        auto f = floatValue(*it);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    if (glm::length(v) < 1e-6f) return std::nullopt;
    return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

std::optional<LayerMask> layerMaskValue(const nlohmann::json& value) {
    if (auto n = integralNumber(value)) {
        // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both give the
        // mask with every bit set. The cast wraps modulo 2^32, which makes -2 every bit except bit
        // 0.
        if (*n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return LayerMask{static_cast<std::uint32_t>(*n)};
    }
    if (!value.is_object() || value.size() != 1 || !value.contains("layers")) return std::nullopt;
    const auto& layers = value["layers"];
    if (!layers.is_array()) return std::nullopt;
    LayerMask mask;
    // [0, 3, 3] sets bits 0 and 3; a repeated layer changes nothing. One bad number refuses the
    // whole mask.
    for (const auto& l : layers) {
        auto n = intValue(l);
        if (!n || *n < 0 || *n > 31) return std::nullopt;
        mask.value |= 1u << *n;
    }
    return mask;
}

// JSON has no literal for infinity and floatValue refuses non-finite numbers, so these words are
// the only way to get an infinite tangent.
std::optional<float> tangentValue(const nlohmann::json& value) {
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        if (s == "inf" || s == "+inf") return std::numeric_limits<float>::infinity();
        if (s == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    return floatValue(value);
}

}  // namespace tarmac
