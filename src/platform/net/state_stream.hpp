#pragma once
// A view's serialization stream: the owner writes values in order at every serialization
// tick, every other client reads them back in the same order. Each value is its floats,
// little-endian IEEE 754, nothing else: a car state (position, rotation x y z w, velocity,
// angular velocity) is 13 floats, 52 bytes.
//
//   StreamWriter out;  out.write(position); out.write(rotation);
//   StreamReader in(bytes);  Vec3 p = in.readVec3();  Quat q = in.readQuat();
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.hpp"

namespace tarmac::net {

class StreamWriter {
public:
    void write(float value);
    void write(const Vec3& value);
    // x, y, z, w.
    void write(const Quat& value);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
};

class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // Past the end every read gives zeros and `ok()` turns false.
    float readFloat();
    Vec3 readVec3();
    Quat readQuat();
    bool ok() const { return ok_; }
    std::size_t remaining() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The state of a replicated rigid body, in stream order.
struct CarState {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 velocity{0};
    Vec3 angularVelocity{0};
};
inline constexpr std::size_t kCarStateBytes = 13 * sizeof(float);

void write(StreamWriter& out, const CarState& state);
CarState readCarState(StreamReader& in);

}  // namespace tarmac::net
