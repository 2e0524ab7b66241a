/*
 * Reads a whole WAV file into memory, walks its chunks and turns the samples into floats, still
 * interleaved by channel. The format chunk has to come before the data chunk, because its fields
 * decide how the data is decoded. Reading ends at the first data chunk that follows a format, and
 * a file that can't be decoded is reported through the error text.
 */
#include "wav_file.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tarmac::test {

namespace {
// Bytes are joined lowest first, whatever the host's byte order. The top byte is widened to
// unsigned first, so that its shift can't run into the sign bit of an int.
std::uint32_t u32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
constexpr std::uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
}  // namespace

WavData readWav(const std::string& path) {
    WavData out;
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that can't be opened yields no bytes and ends here too.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        out.error = "not a RIFF WAVE file: " + path;
        return out;
    }
    std::uint16_t format = 0, bits = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t size = u32(chunk + 4);
        const std::size_t body = at + 8;
        // A writer that never finalised its header leaves the data size at zero or too large.
        if (body + size > bytes.size()) size = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            const unsigned char* f = bytes.data() + body;
            format = u16(f);
            out.channels = u16(f + 2);
            out.sampleRate = static_cast<int>(u32(f + 4));
            bits = u16(f + 14);
            // An extensible header keeps the real format code at offset 24, which needs 26 bytes;
            // a shorter one is judged by its bit depth.
            if (format == kExtensible) format = size >= 26 ? u16(f + 24) : (bits == 32 ? kFloat : kPcm);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            const unsigned char* d = bytes.data() + body;
            if (format == kFloat && bits == 32) {
                out.samples.resize(size / 4);
                std::memcpy(out.samples.data(), d, out.samples.size() * 4);
            } else if (format == kPcm && bits == 16) {
                out.samples.resize(size / 2);
                for (std::size_t i = 0; i < out.samples.size(); ++i)
                    out.samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(d + 2 * i))) / 32768.0f;
            } else {
                out.error = "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits);
            }
            return out;
        }
        // Chunks are padded to an even length: a body at 20 with size 5 puts the next chunk at 26.
        at = body + size + (size & 1);
    }
    out.error = "no format or data chunk in " + path;
    return out;
}

std::vector<float> channelSamples(const WavData& wav, int channel) {
    std::vector<float> out;
    // Without a format chunk the channel count is zero, which would make the step below zero.
    if (wav.channels <= 0 || channel >= wav.channels) return out;
    const auto step = static_cast<std::size_t>(wav.channels);
    for (std::size_t i = static_cast<std::size_t>(channel); i < wav.samples.size(); i += step)
        out.push_back(wav.samples[i]);
    return out;
}

}  // namespace tarmac::test
