#include "platform/core/curve.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tarmac {
namespace {

bool isUsable(const Keyframe& key) { return std::isfinite(key.time) && std::isfinite(key.value); }

bool byTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

Curve Curve::fromKeys(std::vector<Keyframe> keys) {
    std::erase_if(keys, [](const Keyframe& k) { return !isUsable(k); });
    std::stable_sort(keys.begin(), keys.end(), byTime);
    Curve curve;
    curve.keys_ = std::move(keys);
    return curve;
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    const float span = t1 - t0;
    const float slope = span != 0.0f ? (v1 - v0) / span : 0.0f;
    Curve curve;
    curve.addKey({t0, v0, slope, slope});
    curve.addKey({t1, v1, slope, slope});
    return curve;
}

Curve Curve::constant(float value) {
    Curve curve;
    curve.addKey(0.0f, value);
    return curve;
}

bool Curve::addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }

bool Curve::addKey(const Keyframe& key) {
    if (!isUsable(key)) return false;
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, byTime);
    keys_.insert(at, key);
    return true;
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // Written negated so that NaN lands here too. At a shared time the later key wins, so a
    // t equal to the first time goes on to the search below.
    if (!(t >= first.time)) return first.value;
    if (t >= last.time) return last.value;

    // First key after t; the key before it starts the segment. Keys sharing a time are
    // passed over together, so the chosen segment always has a positive length.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                        [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k0 = *std::prev(right);
    const Keyframe& k1 = *right;

    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float span = k1.time - k0.time;
    const float s = (t - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace tarmac
