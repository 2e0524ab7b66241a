#pragma once
// A designer's response curve: keyframes with tangents, evaluated at a number. Between two
// keys the value follows a cubic Hermite segment; outside the keys it holds the end values.
#include <vector>

namespace tarmac {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope on
    // either end of a segment turns that segment into a step that holds the left value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
public:
    Curve() = default;

    // Builds a curve from keys in any order; keys with a non-finite time or value are dropped.
    static Curve fromKeys(std::vector<Keyframe> keys);
    // Straight line from (t0, v0) to (t1, v1); both tangents are the slope.
    static Curve linear(float t0, float v0, float t1, float v1);
    // The same value everywhere.
    static Curve constant(float value);

    // Inserts a key with flat tangents, keeping the keys sorted by time. A key whose time
    // equals existing ones goes after them. Returns false (and keeps nothing) when the time
    // or the value is not finite.
    bool addKey(float time, float value);
    bool addKey(const Keyframe& key);

    // Value at t: 0 for an empty curve, the end values before the first and after the last key.
    // Keys sharing a time make a jump: from that time on the later key holds. A NaN t reads as
    // the first key's value. Does not allocate.
    float evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;  // sorted by time; equal times keep their insertion order
};

}  // namespace tarmac
