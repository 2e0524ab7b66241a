/*
 * Turns floats, vectors, quaternions and car states into bytes and back. Larger values go through
 * the single-float write and readFloat, so byte order and the bounds check live there alone.
 * Nothing marks types or lengths, so reads must mirror the writes.
 */
#include "platform/net/state_stream.hpp"

#include <bit>
#include <cstring>

namespace tarmac::net {

void StreamWriter::write(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Lowest byte first on any host: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void StreamWriter::write(const Vec3& value) {
    write(value.x);
    write(value.y);
    write(value.z);
}

void StreamWriter::write(const Quat& value) {
    write(value.x);
    write(value.y);
    write(value.z);
    write(value.w);
}

float StreamReader::readFloat() {
    // Failure sticks, so a caller can read a whole state and check ok() once at the end.
    if (!ok_ || remaining() < 4) {
        ok_ = false;
        return 0;
    }
    const std::uint8_t* p = bytes_.data() + at_;
    at_ += 4;
    const std::uint32_t bits =
        std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    return std::bit_cast<float>(bits);
}

Vec3 StreamReader::readVec3() {
    const float x = readFloat();
    const float y = readFloat();
    const float z = readFloat();
    return {x, y, z};
}

Quat StreamReader::readQuat() {
    // Locals fix the read order, since Quat takes w first but the stream carries it last.
    const float x = readFloat();
    const float y = readFloat();
    const float z = readFloat();
    const float w = readFloat();
    return Quat(w, x, y, z);
}

void write(StreamWriter& out, const CarState& state) {
    out.write(state.position);
    out.write(state.rotation);
    out.write(state.velocity);
    out.write(state.angularVelocity);
}

CarState readCarState(StreamReader& in) {
    CarState state;
    state.position = in.readVec3();
    state.rotation = in.readQuat();
    state.velocity = in.readVec3();
    state.angularVelocity = in.readVec3();
    return state;
}

}  // namespace tarmac::net
