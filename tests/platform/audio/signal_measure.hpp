#pragma once
// Measurements of sampled sound used by the audio tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace tarmac::test {

inline std::vector<float> channelOf(const AudioClip& clip, int channel = 0) {
    std::vector<float> out(clip.frameCount());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = clip.sample(i, channel);
    return out;
}

inline float peakOf(std::span<const float> s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

inline float rmsOf(std::span<const float> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Root mean square of the step from each sample to the next.
inline float rmsStepOf(std::span<const float> s) {
    if (s.size() < 2) return 0;
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size() - 1)));
}

// Frequency of a tone from its rising zero crossings, counted between the first and the last.
inline float zeroCrossingFrequency(std::span<const float> s, int sampleRate) {
    std::ptrdiff_t first = -1, last = -1;
    int count = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = static_cast<std::ptrdiff_t>(i);
            last = static_cast<std::ptrdiff_t>(i);
            ++count;
        }
    if (count < 2) return 0;
    return static_cast<float>(count - 1) * static_cast<float>(sampleRate) / static_cast<float>(last - first);
}

// First and one-past-last sample whose magnitude exceeds `threshold`; {0, 0} when none does.
struct Span {
    std::size_t begin = 0, end = 0;
    std::size_t size() const { return end - begin; }
};
inline Span loudPart(std::span<const float> s, float threshold) {
    Span r;
    bool found = false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > threshold) {
            if (!found) r.begin = i;
            found = true;
            r.end = i + 1;
        }
    return r;
}

}  // namespace tarmac::test
