/*
 * Builds the game's sounds as mono float clips by arithmetic alone. A table of recipes pairs each
 * clip name with its length, its looping flag and the function that makes it; one builder runs
 * those functions, the other fills buffers of the same lengths with zeros. A synth function sizes
 * its buffer from a shared length constant, sums sines and shaped noise sample by sample, then
 * hands the result on for levelling and wrapping. Looping clips use circular filters and whole
 * numbers of cycles, while one-shots decay and have their edges faded.
 */
#include "platform/audio/game_clips.hpp"

#include <array>
#include <cmath>

#include "platform/audio/synth_tools.hpp"

namespace tarmac {

using synth::kTwoPi;

namespace {

// Clip lengths in seconds, shared by the synthesis and the silent stand-ins.
constexpr float kEngineSeconds = 1.0f;
constexpr float kSkidSeconds = 1.0f;
constexpr float kImpactSeconds = 0.4f;
constexpr float kCountdownBeepSeconds = 0.3f;
constexpr float kCountdownGoSeconds = 0.7f;
constexpr float kStampBoomSeconds = 1.5f;
constexpr float kMenuClickSeconds = 0.06f;
constexpr float kMusicBeat = 0.5f;
constexpr int kMusicBars = 4;
// 0.5 s × 4 beats × 4 bars = 8 s. Raising kMusicBars also needs a chord per added bar in
// synthMusicLoop, because array entries left out are filled with note 0.
constexpr float kMusicSeconds = kMusicBeat * 4 * kMusicBars;
constexpr float kAmbienceSeconds = 6.0f;

// Truncates to whole samples: 1 s at 44100 gives 44100. The product must not be negative, since
// the result is unsigned. A rate of 0 gives no samples, so the loops that would divide by it in
// timeAt never run.
std::size_t samplesFor(float seconds, int rate) { return static_cast<std::size_t>(seconds * static_cast<float>(rate)); }

// A float holds whole numbers exactly up to 16777216, far above the 352800 samples of the longest
// game clip at 44100 Hz.
float timeAt(std::size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }

// Levelling comes last, so the weights inside the synth functions matter as ratios between layers
// and their sums may pass 1 on the way.
AudioClip finish(std::string_view name, std::vector<float> samples, int rate, float peak) {
    synth::normalise(samples, peak);
    return AudioClip(std::string(name), 1, rate, std::move(samples));
}

// A sine whose frequency glides from `start` to `end` with time constant `tau`: the phase is
// the integral of the frequency, so the glide has no steps.
float glideSine(float t, float start, float end, float tau) {
    // Phase is counted in cycles. Its slope is end + (start - end) × exp(-t / tau): for 140 to 50
    // Hz that is 140 at t = 0 and about 83 after one tau. tau must not be 0.
    const float phase = end * t + (start - end) * tau * (1.0f - std::exp(-t / tau));
    return std::sin(kTwoPi * phase);
}

}  // namespace

// Harmonics of 80 Hz plus combustion noise pulsed at the firing rate. Every component repeats a
// whole number of times in the one-second loop, so the loop wraps without a seam, and scaling
// the pitch moves the whole spectrum like a revving engine.
AudioClip synthEngineLoop(int rate) {
    // Both rates must fit whole cycles into kEngineSeconds. At 80.5 Hz the fundamental would stop
    // half a cycle short and click at each wrap.
    constexpr float kBase = 80.0f;
    constexpr float kLumpRate = 4.0f;  // slow unevenness of the idle
    const std::size_t n = samplesFor(kEngineSeconds, rate);
    // One fixed offset per harmonic, read at k - 1, keeps the ten sines from starting in step. An
    // offset does not disturb the loop, as each sine still returns to its own starting phase.
    constexpr std::array<float, 10> phases{0.0f, 1.3f, 2.1f, 0.7f, 4.4f, 3.0f, 5.2f, 1.9f, 2.6f, 0.4f};
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i, rate);
        float s = 0.0f;
        for (int k = 1; k <= 10; ++k) {
            // Levels fall as 1/k, with even harmonics cut to 0.6 of that: 1, 0.3, 0.33, 0.15 for k
            // = 1 to 4.
            const float weight = (k % 2 ? 1.0f : 0.6f) / static_cast<float>(k);
            s +=
                weight * std::sin(kTwoPi * kBase * static_cast<float>(k) * t + phases[static_cast<std::size_t>(k - 1)]);
        }
        out[i] = s * (1.0f + 0.1f * std::sin(kTwoPi * kLumpRate * t));
    }
    synth::Noise noise(7);
    std::vector<float> rumble = noise.block(n);
    // The circular filter treats the end of the buffer as leading into its start. A plain low-pass
    // would leave a jump at the wrap.
    synth::lowPassCircular(rumble, 1200.0f, rate);
    // Levelled after filtering, so that the mixing weight below does not depend on how much the
    // filter took away.
    synth::normalise(rumble, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float pulse = 0.5f + 0.5f * std::cos(kTwoPi * kBase * timeAt(i, rate));
        // The fourth power narrows the raised cosine into short bursts, one every 12.5 ms: halfway
        // down, 0.5 becomes about 0.06.
        out[i] += 0.5f * rumble[i] * pulse * pulse * pulse * pulse;
    }
    return finish(clip_names::kEngine, std::move(out), rate, 0.9f);
}

// Band-limited noise under a wavering squeal at 1100 Hz; the waver (6 Hz) and the swell (3 Hz)
// repeat whole times in the loop.
AudioClip synthSkidLoop(int rate) {
    const std::size_t n = samplesFor(kSkidSeconds, rate);
    synth::Noise noise(11);
    std::vector<float> hiss = noise.block(n);
    synth::lowPassCircular(hiss, 3000.0f, rate);
    synth::highPassCircular(hiss, 500.0f, rate);
    synth::normalise(hiss, 1.0f);
    constexpr float kSqueal = 1100.0f, kWaverRate = 6.0f, kWaverDepth = 40.0f;
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i, rate);
        // The waver is added to the phase; multiplying a varying frequency by t would make the
        // swing grow along the clip. At t = 1 the sine has made 6 full turns and 1100 cycles are
        // complete, so the ends meet.
        const float phase = kSqueal * t + (kWaverDepth / kWaverRate) * std::sin(kTwoPi * kWaverRate * t);
        // The overtone doubles the same phase, so it stays exactly an octave above the squeal as
        // it wavers.
        const float squeal = std::sin(kTwoPi * phase) + 0.3f * std::sin(2.0f * kTwoPi * phase);
        const float swell = 0.7f + 0.3f * std::sin(kTwoPi * 3.0f * t);
        out[i] = 0.45f * hiss[i] + 0.55f * squeal * swell;
    }
    return finish(clip_names::kSkid, std::move(out), rate, 0.9f);
}

AudioClip synthImpact(int rate) {
    const std::size_t n = samplesFor(kImpactSeconds, rate);
    synth::Noise noise(23);
    std::vector<float> crunch = noise.block(n);
    synth::lowPass(crunch, 2500.0f, rate);
    synth::normalise(crunch, 1.0f);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i, rate);
        const float body = glideSine(t, 140.0f, 50.0f, 0.05f) * std::exp(-t / 0.09f);
        // The crunch dies much sooner than the body: after 0.1 s it is below 1 % of its start,
        // while the body still has about a third.
        out[i] = body + 0.5f * crunch[i] * std::exp(-t / 0.02f);
    }
    // At 0.4 s the body still has about 1 % of its level, so the end is ramped down rather than
    // cut off.
    synth::fadeEdges(out, rate, 0.002f, 0.02f);
    return finish(clip_names::kImpact, std::move(out), rate, 0.9f);
}

namespace {
// The tone holds its level until the closing fade. Its third harmonic needs a rate above six times
// the frequency: 1760 Hz reaches 5280 Hz, so the rate must exceed 10560.
AudioClip beep(std::string_view name, float frequency, float seconds, int rate) {
    const std::size_t n = samplesFor(seconds, rate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = kTwoPi * frequency * timeAt(i, rate);
        out[i] = std::sin(x) + 0.25f * std::sin(3.0f * x);
    }
    synth::fadeEdges(out, rate, 0.005f, 0.06f);
    return finish(name, std::move(out), rate, 0.8f);
}
}  // namespace

AudioClip synthCountdownBeep(int rate) {
    return beep(clip_names::kCountdownBeep, 880.0f, kCountdownBeepSeconds, rate);
}
AudioClip synthCountdownGo(int rate) { return beep(clip_names::kCountdownGo, 1760.0f, kCountdownGoSeconds, rate); }

AudioClip synthStampBoom(int rate) {
    const std::size_t n = samplesFor(kStampBoomSeconds, rate);
    synth::Noise noise(31);
    std::vector<float> rumble = noise.block(n);
    synth::lowPass(rumble, 400.0f, rate);
    synth::normalise(rumble, 1.0f);
    std::vector<float> snap = noise.block(n);
    synth::highPass(snap, 2000.0f, rate);
    synth::normalise(snap, 1.0f);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i, rate);
        const float body = glideSine(t, 88.0f, 38.0f, 0.12f) * std::exp(-t / 0.45f);
        // Three decays share the work: the snap marks the first few milliseconds, the rumble fills
        // the next tenths of a second and the body carries the tail.
        out[i] = body + 0.4f * rumble[i] * std::exp(-t / 0.15f) + 0.3f * snap[i] * std::exp(-t / 0.008f);
    }
    synth::fadeEdges(out, rate, 0.003f, 0.05f);
    return finish(clip_names::kStampBoom, std::move(out), rate, 0.95f);
}

AudioClip synthMenuClick(int rate) {
    const std::size_t n = samplesFor(kMenuClickSeconds, rate);
    synth::Noise noise(41);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = timeAt(i, rate);
        // The clip lasts five time constants of the sine, which has dropped below 1 % by the end.
        out[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.012f) + 0.3f * noise.next() * std::exp(-t / 0.004f);
    }
    synth::fadeEdges(out, rate, 0.001f, 0.005f);
    return finish(clip_names::kMenuClick, std::move(out), rate, 0.8f);
}

// Four bars in A minor (Am F C G) at 120 beats per minute: bass on the beats, an arpeggio in
// eighths, kick, snare and hi-hat. Every note ends inside the loop, so it wraps cleanly.
AudioClip synthMusicLoop(int rate) {
    constexpr float kBeat = kMusicBeat;
    constexpr int kBars = kMusicBars;
    const std::size_t n = samplesFor(kMusicSeconds, rate);
    std::vector<float> out(n);
    // Chord tones as MIDI notes: A C E, F A C, C E G, G B D.
    constexpr std::array<std::array<int, 3>, kBars> chords{{{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};
    synth::Noise noise(53);

    // Each call returns a function of the time since the note began, holding its own copy of the
    // frequency. The level settles from 1 towards 0.6 instead of dying away, so the bass sustains.
    auto bassVoice = [](float f) {
        return [f](float t) {
            float s = 0.0f;
            for (int k = 1; k <= 6; ++k) s += std::sin(kTwoPi * f * static_cast<float>(k) * t) / static_cast<float>(k);
            return s * (0.6f + 0.4f * std::exp(-t / 0.08f));
        };
    };
    auto leadVoice = [](float f) {
        return [f](float t) {
            // Odd harmonics at 1, 1/3 and 1/5 give a hollow, square-like tone.
            const float x = kTwoPi * f * t;
            return (std::sin(x) + std::sin(3.0f * x) / 3.0f + std::sin(5.0f * x) / 5.0f) * std::exp(-t / 0.12f);
        };
    };
    auto kick = [](float t) { return glideSine(t, 150.0f, 45.0f, 0.03f) * std::exp(-t / 0.15f); };

    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar)];
        const float barStart = static_cast<float>(bar) * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat) {
            const float t0 = barStart + static_cast<float>(beat) * kBeat;
            // Even beats take the octave below the chord's first note and odd beats the note
            // itself: 45, 57, 45, 57 in the first bar.
            const int bassNote = chord[0] - 12 + (beat % 2 ? 12 : 0);
            // Notes must stay shorter than their slot for the loop to close: the last bass note
            // runs from 7.5 to 7.95 s, the last lead note from 7.75 to 7.97 s.
            synth::addNote(out, rate, t0, 0.45f, 0.35f, bassVoice(synth::noteFrequency(bassNote)));
            if (beat % 2 == 0)
                synth::addNote(out, rate, t0, 0.3f, 0.6f, kick);
            else {
                std::vector<float> burst = noise.block(samplesFor(0.18f, rate));
                synth::highPass(burst, 1500.0f, rate);
                // Holds the burst by reference, so it must not be used outside this block.
                auto snare = [&burst, rate](float t) {
                    const auto i = static_cast<std::size_t>(t * static_cast<float>(rate));
                    // Float rounding can shift the index by a sample, so reads past the burst give
                    // silence.
                    const float hiss = i < burst.size() ? burst[i] : 0.0f;
                    return (0.7f * hiss + 0.4f * std::sin(kTwoPi * 180.0f * t)) * std::exp(-t / 0.06f);
                };
                synth::addNote(out, rate, t0, 0.18f, 0.35f, snare);
            }
            for (int half = 0; half < 2; ++half) {
                const float t = t0 + static_cast<float>(half) * kBeat / 2;
                const int step = beat * 2 + half;
                constexpr std::array<int, 4> pattern{0, 1, 2, 1};
                // The arpeggio climbs and returns, then repeats an octave higher from the third
                // beat. For the first chord: 69, 72, 76, 72, then 81, 84, 88, 84.
                const int note = chord[static_cast<std::size_t>(pattern[static_cast<std::size_t>(step % 4)])] + 12 +
                                 (step >= 4 ? 12 : 0);
                synth::addNote(out, rate, t, 0.22f, 0.22f, leadVoice(synth::noteFrequency(note)));
                if (half == 1) {
                    std::vector<float> tick = noise.block(samplesFor(0.06f, rate));
                    synth::highPass(tick, 6000.0f, rate);
                    auto hat = [&tick, rate](float tt) {
                        const auto i = static_cast<std::size_t>(tt * static_cast<float>(rate));
                        return (i < tick.size() ? tick[i] : 0.0f) * std::exp(-tt / 0.02f);
                    };
                    synth::addNote(out, rate, t, 0.06f, 0.25f, hat, 0.001f, 0.01f);
                }
            }
        }
    }
    return finish(clip_names::kMusic, std::move(out), rate, 0.8f);
}

AudioClip synthAmbienceLoop(int rate) {
    const std::size_t n = samplesFor(kAmbienceSeconds, rate);
    synth::Noise noise(71);
    // Wind: deep filtered noise; a far crowd: a band of noise above it. Both filters and both
    // swells wrap round the loop, so it has no seam.
    std::vector<float> wind = noise.block(n);
    synth::lowPassCircular(wind, 320.0f, rate);
    // A second pass of the same filter doubles its attenuation in decibels, leaving less hiss
    // above the cutoff.
    synth::lowPassCircular(wind, 320.0f, rate);
    std::vector<float> crowd = noise.block(n);
    synth::highPassCircular(crowd, 350.0f, rate);
    synth::lowPassCircular(crowd, 1400.0f, rate);
    synth::normalise(wind, 1.0f);
    synth::normalise(crowd, 1.0f);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // One turn per loop. The swells must use whole multiples of it, here 1 and 2, to end where
        // they began; the 1.3 offset only keeps them from moving together.
        const float phase = kTwoPi * timeAt(i, rate) / kAmbienceSeconds;
        const float windSwell = 0.65f + 0.35f * std::sin(phase);
        const float crowdSwell = 0.55f + 0.45f * std::sin(2.0f * phase + 1.3f);
        out[i] = 0.75f * windSwell * wind[i] + 0.25f * crowdSwell * crowd[i];
    }
    return finish(clip_names::kAmbience, std::move(out), rate, 0.7f);
}

// Skips finish, so the amplitude asked for is kept and not levelled to a fixed peak.
AudioClip makeTone(std::string name, float frequency, float seconds, float amplitude, int rate) {
    const std::size_t n = samplesFor(seconds, rate);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = amplitude * std::sin(kTwoPi * frequency * timeAt(i, rate));
    synth::fadeEdges(out, rate, 0.002f, 0.002f);
    return AudioClip(std::move(name), 1, rate, std::move(out));
}

namespace {
// The length here must match the one the make function uses, which is why both take it from the
// same constant; otherwise silent clips would end at other times than the audible ones.
struct Recipe {
    std::string_view name;
    bool loops;
    float seconds;
    AudioClip (*make)(int rate);
};
// Keep the size equal to the number of rows: a missing row would become an empty recipe whose null
// function synthesiseGameClips would call.
constexpr std::array<Recipe, 9> kRecipes{{
    {clip_names::kEngine, true, kEngineSeconds, synthEngineLoop},
    {clip_names::kSkid, true, kSkidSeconds, synthSkidLoop},
    {clip_names::kImpact, false, kImpactSeconds, synthImpact},
    {clip_names::kCountdownBeep, false, kCountdownBeepSeconds, synthCountdownBeep},
    {clip_names::kCountdownGo, false, kCountdownGoSeconds, synthCountdownGo},
    {clip_names::kStampBoom, false, kStampBoomSeconds, synthStampBoom},
    {clip_names::kMenuClick, false, kMenuClickSeconds, synthMenuClick},
    {clip_names::kMusic, true, kMusicSeconds, synthMusicLoop},
    {clip_names::kAmbience, true, kAmbienceSeconds, synthAmbienceLoop},
}};
}  // namespace

std::vector<NamedClip> synthesiseGameClips(int rate) {
    std::vector<NamedClip> clips;
    for (const Recipe& r : kRecipes) clips.push_back({r.name, r.loops, std::make_shared<const AudioClip>(r.make(rate))});
    return clips;
}

std::vector<NamedClip> silentGameClips(int rate) {
    std::vector<NamedClip> clips;
    for (const Recipe& r : kRecipes) {
        // A vector made from a count alone is filled with zeros, and samplesFor rounds as in the
        // synthesis, so frame counts agree at equal rates.
        auto clip = std::make_shared<const AudioClip>(std::string(r.name), 1, rate,
                                                      std::vector<float>(samplesFor(r.seconds, rate)));
        clips.push_back({r.name, r.loops, std::move(clip)});
    }
    return clips;
}

// Returns the first match. The result shares ownership, so the clip outlives the list if the
// caller keeps it.
std::shared_ptr<const AudioClip> findClip(const std::vector<NamedClip>& clips, std::string_view name) {
    for (const auto& c : clips)
        if (c.name == name) return c.clip;
    return nullptr;
}

}  // namespace tarmac
