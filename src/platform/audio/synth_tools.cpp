/*
 * Works on mono sample buffers held as float vectors, which most functions change in place. A clip
 * is built by filling a buffer with noise or summed notes, filtering it and scaling it to a peak.
 * The filters share one low-pass routine, and the high-pass is what that routine takes away from
 * the input. Only Noise keeps state between calls.
 */
#include "platform/audio/synth_tools.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac::synth {

// Draws from the same sequence as next, so the order of calls decides which values a block gets.
std::vector<float> Noise::block(std::size_t count) {
    std::vector<float> out(count);
    for (auto& s : out) s = next();
    return out;
}

namespace {
// The share of the gap to the input that the filter closes per sample: 1000 Hz at 44100 samples a
// second gives about 0.133.
float onePoleCoefficient(float cutoffHz, int sampleRate) {
    return 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(sampleRate));
}

// Runs the low-pass over the buffer; with `warmUp` the state is first settled by a pass over
// the same buffer, which makes the result periodic.
void lowPassRun(std::vector<float>& samples, float cutoffHz, int sampleRate, bool warmUp) {
    if (samples.empty() || sampleRate <= 0) return;
    const float a = onePoleCoefficient(cutoffHz, sampleRate);
    float state = 0.0f;
    // After this pass only (1 - a)^n of the starting error is left, for n samples. That is
    // negligible when the buffer is much longer than 1 / a samples.
    if (warmUp)
        for (float s : samples) state += a * (s - state);
    for (auto& s : samples) {
        state += a * (s - state);
        s = state;
    }
}

void highPassRun(std::vector<float>& samples, float cutoffHz, int sampleRate, bool warmUp) {
    std::vector<float> low = samples;
    lowPassRun(low, cutoffHz, sampleRate, warmUp);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] -= low[i];
}
}  // namespace

void lowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    lowPassRun(samples, cutoffHz, sampleRate, false);
}
void highPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    highPassRun(samples, cutoffHz, sampleRate, false);
}
void lowPassCircular(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    lowPassRun(samples, cutoffHz, sampleRate, true);
}
void highPassCircular(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    highPassRun(samples, cutoffHz, sampleRate, true);
}

void normalise(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    // Avoids dividing by zero on an empty or silent buffer.
    if (largest <= 0.0f) return;
    const float k = peak / largest;
    for (auto& s : samples) s *= k;
}

// Ramps are cut to the buffer's length, and where they overlap both factors apply. The outermost
// samples become exactly 0. An attack of 0.004 s at 44100 gives 176 samples; a ramp of no samples
// skips its loop, and with it the division.
void fadeEdges(std::vector<float>& samples, int sampleRate, float attack, float release) {
    const auto n = samples.size();
    const auto a = std::min(n, static_cast<std::size_t>(std::max(0.0f, attack) * sampleRate));
    const auto r = std::min(n, static_cast<std::size_t>(std::max(0.0f, release) * sampleRate));
    for (std::size_t i = 0; i < a; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(a);
    for (std::size_t i = 0; i < r; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(r);
}

void addNote(std::vector<float>& out, int sampleRate, float start, float seconds, float gain,
             const std::function<float(float)>& voice, float attack, float release) {
    if (sampleRate <= 0 || seconds <= 0) return;
    const auto first = static_cast<std::size_t>(std::max(0.0f, start) * sampleRate);
    const auto count = static_cast<std::size_t>(seconds * sampleRate);
    if (first >= out.size()) return;
    // The note is rendered at full length before it is cut to the buffer, so the release ramp
    // stays at the note's own end instead of moving to the cut.
    std::vector<float> note(count);
    for (std::size_t i = 0; i < count; ++i) note[i] = voice(static_cast<float>(i) / sampleRate);
    fadeEdges(note, sampleRate, attack, release);
    const std::size_t n = std::min(count, out.size() - first);
    // Added to what is there, so notes may overlap; the sum is not limited to 1.
    for (std::size_t i = 0; i < n; ++i) out[first + i] += gain * note[i];
}

// Each 12 notes double the frequency: 81 gives 880 Hz.
float noteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

}  // namespace tarmac::synth
