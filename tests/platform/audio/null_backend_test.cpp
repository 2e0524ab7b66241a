/*
 * Drives the soundless backend directly, without engine or sources, and checks the clock it keeps
 * for its voices. A voice is created, given a mix and a clip, and then moved only by advance, so
 * positions follow from step, pitch and looping by plain arithmetic. The remaining tests cover
 * pausing, input that cannot play, and the reuse of released ids.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/null_audio_backend.hpp"

namespace tarmac {
namespace {

// At the default rate one second is 1000 samples. The cast drops a fraction, so pick lengths that
// come out whole.
std::shared_ptr<const AudioClip> clipOf(float seconds, int rate = 1000) {
    return std::make_shared<const AudioClip>("c", 1, rate,
                                             std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f));
}

TEST(NullAudioBackend, PlayPositionFollowsTimeAndPitch) {
    struct Case {
        const char* what;
        float length, pitch;
        bool loop;
        int steps;
        float step;
        VoiceState state;
        float time;
    };
    // Position is steps * step * pitch. Thirteen steps of 0.1 on a one-second loop leave 0.3, and
    // 4 * 0.25 * 1.5 = 1.5 is exactly three passes of 0.5, so it wraps to 0. Pitch 100 moves only
    // 0.8 in 0.1 s, which shows a ceiling of 8.
    const Case cases[] = {
        {"half way", 1.0f, 1.0f, false, 5, 0.1f, VoiceState::Playing, 0.5f},
        {"just before the end", 1.0f, 1.0f, false, 9, 0.1f, VoiceState::Playing, 0.9f},
        {"at the end", 1.0f, 1.0f, false, 10, 0.1f, VoiceState::Stopped, 0.0f},
        {"double pitch ends in half the time", 1.0f, 2.0f, false, 5, 0.1f, VoiceState::Stopped, 0.0f},
        {"half pitch", 1.0f, 0.5f, false, 10, 0.1f, VoiceState::Playing, 0.5f},
        {"loop wraps", 1.0f, 1.0f, true, 13, 0.1f, VoiceState::Playing, 0.3f},
        {"loop at high pitch", 0.5f, 1.5f, true, 4, 0.25f, VoiceState::Playing, 0.0f},
        {"pitch is clamped", 1.0f, 100.0f, false, 1, 0.1f, VoiceState::Playing, 0.8f},
    };
    for (const Case& c : cases) {
        NullAudioBackend backend;
        const VoiceId v = backend.createVoice();
        VoiceMix mix;
        mix.pitch = c.pitch;
        mix.loop = c.loop;
        backend.setMix(v, mix);
        backend.play(v, clipOf(c.length), 0);
        for (int i = 0; i < c.steps; ++i) backend.advance(c.step);
        EXPECT_EQ(backend.state(v), c.state) << c.what;
        // The tolerance absorbs the rounding of repeatedly adding 0.1f, which is not exact in
        // binary.
        EXPECT_NEAR(backend.time(v), c.time, 1e-4) << c.what;
    }
}

TEST(NullAudioBackend, PauseHoldsThePlace) {
    NullAudioBackend backend;
    const VoiceId v = backend.createVoice();
    backend.play(v, clipOf(1.0f), 0.25f);
    backend.advance(0.25f);
    backend.pause(v);
    EXPECT_EQ(backend.state(v), VoiceState::Paused);
    backend.advance(5.0f);
    // Started at 0.25 and advanced by 0.25 before the pause; the five paused seconds, far longer
    // than the clip, add nothing.
    EXPECT_FLOAT_EQ(backend.time(v), 0.5f);
    backend.resume(v);
    backend.advance(0.25f);
    EXPECT_EQ(backend.state(v), VoiceState::Playing);
    EXPECT_FLOAT_EQ(backend.time(v), 0.75f);
    backend.stop(v);
    EXPECT_EQ(backend.state(v), VoiceState::Stopped);
    EXPECT_FLOAT_EQ(backend.time(v), 0.0f);
    backend.resume(v);
    EXPECT_EQ(backend.state(v), VoiceState::Stopped) << "a stopped voice does not resume";
}

TEST(NullAudioBackend, EmptyClipsAndUnknownVoicesStayQuiet) {
    NullAudioBackend backend;
    const VoiceId v = backend.createVoice();
    backend.play(v, nullptr, 0);
    EXPECT_EQ(backend.state(v), VoiceState::Stopped);
    // A default-constructed clip has no samples and must be turned away just like a null one.
    backend.play(v, std::make_shared<const AudioClip>(), 0);
    EXPECT_EQ(backend.state(v), VoiceState::Stopped);
    backend.play(v + 7, clipOf(1.0f), 0);
    EXPECT_EQ(backend.state(v + 7), VoiceState::Stopped);
    // 0 is never handed out by createVoice, so it can stand for "no voice".
    EXPECT_EQ(backend.state(0), VoiceState::Stopped);
    backend.advance(1.0f);  // nothing to move, nothing breaks
}

TEST(NullAudioBackend, ReleasedVoicesAreReused) {
    NullAudioBackend backend;
    const VoiceId a = backend.createVoice(), b = backend.createVoice();
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    backend.play(a, clipOf(1.0f), 0);
    backend.releaseVoice(a);
    EXPECT_EQ(backend.voiceCount(), 1);
    EXPECT_EQ(backend.state(a), VoiceState::Stopped);
    const VoiceId c = backend.createVoice();
    // Ids are recycled, so an id kept after releaseVoice may later name somebody else's voice.
    // Whoever releases a voice must forget its id.
    EXPECT_EQ(c, a);
    EXPECT_EQ(backend.state(c), VoiceState::Stopped) << "a reused voice starts fresh";
}

}  // namespace
}  // namespace tarmac
