/*
 * Checks the game's synthesised sounds by measuring their samples, then checks the synthesis
 * helpers on small buffers. The fixture makes one set of clips on first use and shares it between
 * its tests, so they may read it but not change it. A clip is copied out of its AudioClip into a
 * plain float vector, which helpers such as peakOf and rmsOf reduce to a number held against a
 * bound. The clip tests judge properties that can be heard, such as level, pitch and clean loop
 * points, rather than stored waveforms.
 */
#include "platform/audio/game_clips.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/signal_measure.hpp"
#include "platform/audio/synth_tools.hpp"

namespace tarmac {
namespace {

using test::channelOf;

class GameClips : public ::testing::Test {
protected:
    // Made once for the suite: the clips are immutable.
    static const std::vector<NamedClip>& clips() {
        static const std::vector<NamedClip> made = synthesiseGameClips();
        return made;
    }
    static std::vector<float> samples(std::string_view name) {
        auto clip = findClip(clips(), name);
        // An unknown name gives an empty vector, for which rmsOf and zeroCrossingFrequency return
        // 0, so a missing clip fails the expectations instead of dereferencing null.
        return clip ? channelOf(*clip) : std::vector<float>{};
    }
};

struct Expected {
    std::string_view name;
    float seconds;
    bool loops;
};
// Rows are matched to the clips by index, so a new clip needs its row at the same position.
constexpr Expected kExpected[] = {
    {"Engine", 1.0f, true},         {"Skid", 1.0f, true},         {"Impact", 0.4f, false},
    {"CountdownBeep", 0.3f, false}, {"CountdownGo", 0.7f, false}, {"StampBoom", 1.5f, false},
    {"MenuClick", 0.06f, false},    {"Music", 8.0f, true},          {"Ambience", 6.0f, true},
};

TEST_F(GameClips, EveryNamedClipIsThereInOrder) {
    ASSERT_EQ(clips().size(), std::size(kExpected));
    for (std::size_t i = 0; i < clips().size(); ++i) {
        const NamedClip& c = clips()[i];
        const Expected& e = kExpected[i];
        EXPECT_EQ(c.name, e.name);
        EXPECT_EQ(c.loops, e.loops) << e.name;
        ASSERT_TRUE(c.clip && c.clip->valid()) << e.name;
        EXPECT_EQ(c.clip->name(), e.name);
        EXPECT_EQ(c.clip->channels(), 1) << e.name;
        EXPECT_EQ(c.clip->sampleRate(), kSynthSampleRate) << e.name;
        EXPECT_NEAR(c.clip->length(), e.seconds, 1e-3) << e.name;
        // Compares pointers: the lookup must hand back the very clip held in the list, not an
        // equal one.
        EXPECT_EQ(findClip(clips(), e.name), c.clip);
    }
    EXPECT_EQ(findClip(clips(), "Horn"), nullptr);
}

TEST_F(GameClips, LoudButNeverClipping) {
    for (const NamedClip& c : clips()) {
        const auto s = channelOf(*c.clip);
        const float peak = test::peakOf(s);
        EXPECT_LT(peak, 0.99f) << c.name << " would clip";
        EXPECT_GT(peak, 0.5f) << c.name << " is too quiet";
        // A single spike would satisfy the peak bound; the RMS bound asks for level across the
        // whole clip.
        EXPECT_GT(test::rmsOf(s), 0.05f) << c.name << " is nearly silent";
        // peakOf passes over a NaN, because std::max keeps its first argument when the comparison
        // is false, so each sample is tested here.
        for (float v : s) ASSERT_TRUE(std::isfinite(v)) << c.name;
    }
}

TEST_F(GameClips, LoopsWrapWithoutASeam) {
    for (const NamedClip& c : clips()) {
        if (!c.loops) continue;
        const auto s = channelOf(*c.clip);
        // The step from the last sample back to the first must look like the steps around it
        // (5 ms on either side): a loop that does not close adds a jump of its whole level.
        const std::size_t near = kSynthSampleRate / 200;
        float largestNearby = 0;
        for (std::size_t i = 1; i < near; ++i) {
            largestNearby = std::max(largestNearby, std::fabs(s[i] - s[i - 1]));
            // The same walk backwards from the end: i = 1 compares the last sample with the one
            // before it.
            largestNearby = std::max(largestNearby, std::fabs(s[s.size() - i] - s[s.size() - i - 1]));
        }
        const float seam = std::fabs(s.front() - s.back());
        // With a largest nearby step of 0.02 the seam may reach 0.0301. The small constant keeps
        // the bound above zero where the wave is almost flat.
        EXPECT_LE(seam, 1.5f * largestNearby + 1e-4f) << c.name;
        // Noisy clips have large steps everywhere, which loosens the bound above, so the seam is
        // also held below a fifth of the peak.
        EXPECT_LT(seam, 0.2f * test::peakOf(s)) << c.name;
    }
}

TEST_F(GameClips, OneShotsStartAndEndAtRest) {
    for (const NamedClip& c : clips()) {
        if (c.loops) continue;
        const auto s = channelOf(*c.clip);
        EXPECT_LT(std::fabs(s.front()), 0.01f) << c.name << " starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << c.name << " ends with a click";
    }
}

TEST_F(GameClips, EngineIsPitchedAtItsBaseFrequency) {
    // A harmonic sound repeats every base period (1/80 s); noise alone would not.
    const auto s = samples("Engine");
    const std::size_t lag = kSynthSampleRate / 80;
    // Half a period alone would not do: even harmonics such as 160 Hz repeat there. Seven more
    // samples move away from that point.
    const std::size_t offLag = lag / 2 + 7;  // no harmonic of 80 Hz lines up here
    // Compares the signal with itself shifted by l samples, divided by its own energy: about 1
    // when the shift is a whole period, near 0 when the two are unrelated.
    auto correlation = [&](std::size_t l) {
        double xy = 0, xx = 0;
        for (std::size_t i = 0; i + l < s.size(); ++i) {
            xy += static_cast<double>(s[i]) * s[i + l];
            xx += static_cast<double>(s[i]) * s[i];
        }
        return xy / xx;
    };
    EXPECT_GT(correlation(lag), 0.7);
    EXPECT_LT(correlation(offLag), 0.5);
}

TEST_F(GameClips, CountdownBeepsHaveTheirPitches) {
    const float count = test::zeroCrossingFrequency(samples("CountdownBeep"), kSynthSampleRate);
    const float go = test::zeroCrossingFrequency(samples("CountdownGo"), kSynthSampleRate);
    EXPECT_NEAR(count, 880.0f, 5.0f);
    // Twice the pitch gets twice the tolerance, so both tones are held to the same relative error.
    EXPECT_NEAR(go, 1760.0f, 10.0f);
}

TEST_F(GameClips, StampBoomIsLowAndDecays) {
    const auto s = samples("StampBoom");
    const std::size_t tenth = s.size() / 10;
    const std::span<const float> all(s);
    // A tenth of this 1.5 s clip is 0.15 s; the opening must have over four times the RMS of the
    // tail.
    EXPECT_GT(test::rmsOf(all.first(tenth)), 4.0f * test::rmsOf(all.last(tenth)));
    // Mostly low: the step between samples is small next to the level.
    EXPECT_LT(test::rmsStepOf(all.first(tenth)), 0.1f * test::rmsOf(all.first(tenth)));
}

TEST_F(GameClips, SynthesisIsRepeatable) {
    const auto again = synthesiseGameClips();
    ASSERT_EQ(again.size(), clips().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        const auto a = channelOf(*again[i].clip), b = channelOf(*clips()[i].clip);
        // Exact equality of floats: noise used in a clip has to start from the same state on each
        // synthesis.
        EXPECT_EQ(a, b) << again[i].name;
    }
}

TEST_F(GameClips, SilentStandInsPlayAsLongAsTheSynthesisedClips) {
    // A game without a sound device takes these: same names, looping and frame counts.
    const auto silent = silentGameClips();
    ASSERT_EQ(silent.size(), clips().size());
    for (std::size_t i = 0; i < silent.size(); ++i) {
        const NamedClip& quiet = silent[i];
        const NamedClip& made = clips()[i];
        EXPECT_EQ(quiet.name, made.name);
        EXPECT_EQ(quiet.loops, made.loops) << made.name;
        ASSERT_TRUE(quiet.clip && quiet.clip->valid()) << made.name;
        EXPECT_EQ(quiet.clip->name(), made.clip->name());
        EXPECT_EQ(quiet.clip->channels(), made.clip->channels()) << made.name;
        EXPECT_EQ(quiet.clip->sampleRate(), made.clip->sampleRate()) << made.name;
        // Frame counts are compared rather than seconds, so that the lengths agree to the sample.
        EXPECT_EQ(quiet.clip->frameCount(), made.clip->frameCount()) << made.name;
        EXPECT_EQ(test::peakOf(channelOf(*quiet.clip)), 0.0f) << made.name;
    }
}

TEST(MakeTone, HasItsFrequencyLengthAndLevel) {
    const AudioClip tone = makeTone("Tone", 440.0f, 0.5f, 0.5f);
    const auto s = channelOf(tone);
    EXPECT_FLOAT_EQ(tone.length(), 0.5f);
    EXPECT_NEAR(test::zeroCrossingFrequency(s, tone.sampleRate()), 440.0f, 1.0f);
    EXPECT_NEAR(test::peakOf(s), 0.5f, 1e-3);
}

}  // namespace
}  // namespace tarmac

namespace tarmac::synth {
namespace {

TEST(SynthTools, CircularFiltersGiveOnePeriodOfTheEndlessLoop) {
    // Filtering the buffer as a loop must match filtering it repeated and keeping a later
    // period, where the filter no longer remembers its start.
    Noise noise(3);
    const std::vector<float> once = noise.block(2000);
    for (bool high : {false, true}) {
        std::vector<float> loop = once;
        std::vector<float> repeated;
        // Three copies make 6000 samples. The comparison reads the third, from index 4000, after
        // the plain filter has run through two periods.
        for (int k = 0; k < 3; ++k) repeated.insert(repeated.end(), once.begin(), once.end());
        if (high) {
            highPassCircular(loop, 300.0f, 8000);
            highPass(repeated, 300.0f, 8000);
        } else {
            lowPassCircular(loop, 300.0f, 8000);
            lowPass(repeated, 300.0f, 8000);
        }
        for (std::size_t i = 0; i < once.size(); ++i)
            ASSERT_NEAR(loop[i], repeated[2 * once.size() + i], 1e-5f) << (high ? "high" : "low") << " pass at " << i;
    }
}

TEST(SynthTools, NotesAreRampedAndClippedToTheBuffer) {
    std::vector<float> out(100, 0.0f);
    // At 100 samples a second a start of 0.5 s is index 50, and a 1 s note would run to 150, past
    // the buffer's 100. Index 75 lies 0.25 s into the note, beyond the 0.1 s attack, so it has the
    // full level of 0.5.
    addNote(
        out, 100, 0.5f, 1.0f, 0.5f, [](float) { return 1.0f; }, 0.1f, 0.1f);
    EXPECT_FLOAT_EQ(out[49], 0.0f) << "nothing before the start";
    EXPECT_FLOAT_EQ(out[50], 0.0f) << "the attack starts from silence";
    EXPECT_FLOAT_EQ(out[75], 0.5f);
    EXPECT_FLOAT_EQ(out[99], 0.5f) << "the part past the end is dropped, not squeezed in";
    addNote(out, 100, 2.0f, 1.0f, 1.0f, [](float) { return 1.0f; });  // wholly outside: no effect
    EXPECT_FLOAT_EQ(out[99], 0.5f);
}

TEST(SynthTools, NormaliseScalesToThePeakAndLeavesSilenceAlone) {
    std::vector<float> s{0.1f, -0.4f, 0.2f};
    // The peak is taken by magnitude: -0.4 must become -0.8, so everything doubles and 0.1 becomes
    // 0.2.
    normalise(s, 0.8f);
    EXPECT_FLOAT_EQ(s[1], -0.8f);
    EXPECT_FLOAT_EQ(s[0], 0.2f);
    std::vector<float> quiet(4, 0.0f);
    // A silent buffer has a peak of 0, from which no scale can be worked out.
    normalise(quiet, 0.8f);
    EXPECT_EQ(quiet, std::vector<float>(4, 0.0f));
    EXPECT_NEAR(noteFrequency(69), 440.0f, 1e-3f);
    // Twelve semitones above note 69 is one octave, so the frequency doubles.
    EXPECT_NEAR(noteFrequency(81), 880.0f, 1e-3f);
}

}  // namespace
}  // namespace tarmac::synth
