#pragma once
// A sound clip: PCM samples, mono or stereo, 16-bit or float, at a sample rate. Clips are
// immutable once made and shared between the sources that play them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarmac {

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // Scene data names clips by this asset type.
    static constexpr std::string_view kAssetType = "AudioClip";

    AudioClip() = default;
    // Interleaved samples. A clip with 0 or more than 2 channels, a rate of 0 or less, or a
    // sample count that is not a whole number of frames is kept empty (valid() is false).
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    SampleFormat format() const { return format_; }
    bool valid() const { return frameCount_ > 0; }

    std::size_t frameCount() const { return frameCount_; }
    // Length in seconds at pitch 1.
    float length() const { return sampleRate_ > 0 ? static_cast<float>(frameCount_) / sampleRate_ : 0.0f; }

    // One sample in -1..1; 0 outside the clip.
    float sample(std::size_t frame, int channel = 0) const;
    // The stored samples, interleaved; only the one of the clip's format is filled.
    std::span<const float> floatSamples() const { return floats_; }
    std::span<const std::int16_t> int16Samples() const { return ints_; }
    // All samples as interleaved 16-bit values (float samples are clamped to -1..1).
    std::vector<std::int16_t> toInt16() const;

private:
    bool accept(int channels, int sampleRate, std::size_t sampleCount);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    SampleFormat format_ = SampleFormat::Float32;
    std::size_t frameCount_ = 0;
    std::vector<float> floats_;
    std::vector<std::int16_t> ints_;
};

}  // namespace tarmac
