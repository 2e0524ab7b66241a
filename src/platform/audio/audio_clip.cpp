/*
 * Checks, holds and converts the samples of a clip. Both constructors pass the layout through
 * accept() and take over the samples only if it agrees; a refused clip keeps its default layout
 * and zero frames. sample() leans on this: its check against the frame and channel counts is
 * enough to keep the index inside the filled vector.
 */
#include "platform/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), format_(SampleFormat::Float32) {
    if (accept(channels, sampleRate, samples.size())) floats_ = std::move(samples);
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), format_(SampleFormat::Int16) {
    if (accept(channels, sampleRate, samples.size())) ints_ = std::move(samples);
}

bool AudioClip::accept(int channels, int sampleRate, std::size_t sampleCount) {
    if (channels < 1 || channels > 2 || sampleRate <= 0 || sampleCount % static_cast<std::size_t>(channels) != 0)
        return false;
    channels_ = channels;
    sampleRate_ = sampleRate;
    frameCount_ = sampleCount / static_cast<std::size_t>(channels);
    return true;
}

float AudioClip::sample(std::size_t frame, int channel) const {
    if (frame >= frameCount_ || channel < 0 || channel >= channels_) return 0.0f;
    const std::size_t i = frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
    if (format_ == SampleFormat::Float32) return floats_[i];
    // Full scale is 32768, so -32768 gives exactly -1 and 32767 just under 1.
    return static_cast<float>(ints_[i]) / 32768.0f;
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    if (format_ == SampleFormat::Int16) return ints_;
    std::vector<std::int16_t> out(floats_.size());
    std::transform(floats_.begin(), floats_.end(), out.begin(), [](float s) {
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps 1 inside the 16-bit range; -1 becomes -32767, and 0.5 rounds to
        // 16384.
        return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    });
    return out;
}

}  // namespace tarmac
