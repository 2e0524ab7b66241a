#pragma once
// Small building blocks for making clips in code: seeded noise, one-pole filters (also in a
// circular form that keeps a loop seamless), envelopes and note placement.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace tarmac::synth {

inline constexpr float kTwoPi = 6.28318530717958647692f;

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    float next() { return dist_(engine_); }
    std::vector<float> block(std::size_t count);

private:
    std::minstd_rand engine_;
    std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

// One-pole low-pass and high-pass filters in place. The circular forms treat the buffer as
// one period of a loop (the filter runs over it twice and keeps the second pass), so the
// output has no seam where the loop wraps.
void lowPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
void highPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
void lowPassCircular(std::vector<float>& samples, float cutoffHz, int sampleRate);
void highPassCircular(std::vector<float>& samples, float cutoffHz, int sampleRate);

// Scales the buffer so that its largest magnitude is `peak` (a silent buffer stays silent).
void normalise(std::vector<float>& samples, float peak);

// Linear ramps from 0 over the first `attack` seconds and to 0 over the last `release`
// seconds, so a one-shot starts and ends without a click.
void fadeEdges(std::vector<float>& samples, int sampleRate, float attack, float release);

// Adds a note of `seconds` at `start` seconds: voice(t) is sampled for t from 0, shaped by
// the edge ramps and scaled by `gain`. Samples past the buffer's end are dropped.
void addNote(std::vector<float>& out, int sampleRate, float start, float seconds, float gain,
             const std::function<float(float)>& voice, float attack = 0.004f, float release = 0.02f);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float noteFrequency(int midiNote);

}  // namespace tarmac::synth
