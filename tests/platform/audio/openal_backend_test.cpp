// OpenAL Soft through its wave-file device, which mixes in real time into a WAV file that the
// test then measures. Every test of the suite runs with the device configured before OpenAL
// first reads its configuration; a machine where the device cannot open skips them.
#include "platform/audio/openal/openal_backend.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/game_clips.hpp"
#include "platform/audio/openal/open_audio_backend.hpp"
#include "platform/audio/signal_measure.hpp"
#include "platform/core/core.hpp"
#include "wav_file.hpp"

namespace tarmac {
namespace {

namespace fs = std::filesystem;

class OpenAlWave : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    static fs::path folder() {
        static const fs::path dir = fs::temp_directory_path() / ("tarmac_openal_" + std::to_string(::getpid()));
        return dir;
    }
    static fs::path wavPath() { return folder() / "mix.wav"; }

    static void SetUpTestSuite() {
        fs::create_directories(folder());
        const fs::path conf = folder() / "alsoft.conf";
        // Mono output puts the whole mix in channel 0, and with float samples, no limiter and no
        // dither the written levels can be measured as they were mixed. The temporary stream
        // closes at the end of the statement, so the file is complete before its path goes into
        // ALSOFT_CONF. ALSOFT_DRIVERS is cleared because it would override the driver chosen here.
        std::ofstream(conf) << "[general]\n"
                               "drivers = wave\n"
                               "channels = mono\n"
                               "frequency = 44100\n"
                               "sample-type = float32\n"
                               "output-limiter = false\n"
                               "dither = false\n"
                               "[wave]\n"
                               "file = "
                            << wavPath().string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::unsetenv("ALSOFT_DRIVERS");
    }
    static void TearDownTestSuite() {
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the suite.
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
    }

    std::unique_ptr<OpenAlBackend> openWave() {
        // On failure the result is null and the reason stays in openError_, where the skip message
        // picks it up.
        auto backend = OpenAlBackend::open("", openError_);
        return backend;
    }

    // Runs frames of the real elapsed time until `done` holds or `limit` seconds went by.
    static bool runRealTime(Engine& engine, const std::function<bool()>& done, double limit) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (!done()) {
            const auto now = Clock::now();
            if (std::chrono::duration<double>(now - start).count() > limit) return false;
            const double dt = std::chrono::duration<double>(now - last).count();
            // Steps under a millisecond are not run but waited out. Since last moves only when a
            // frame runs, the time waited is part of the next dt and the engine's clock keeps up
            // with the real one.
            if (dt >= 0.001) {
                engine.frame(dt);
                last = now;
            } else
                std::this_thread::yield();
        }
        return true;
    }

    std::string openError_;
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so a helper function could
// not end the test. It also declares the variable in the caller's scope, and expands to more than
// one statement, so it cannot be the body of an unbraced if.
#define OPEN_WAVE_OR_SKIP(name) \
    auto name = openWave();     \
    if (!name) GTEST_SKIP() << "OpenAL cannot open its wave-file device: " << openError_

TEST_F(OpenAlWave, PitchedToneIsWrittenShorterHigherAndAtItsLevel) {
    constexpr float kFrequency = 440, kSeconds = 0.5f, kAmplitude = 0.5f;
    constexpr float kPitch = 1.5f, kVolume = 0.8f, kMaster = 0.5f;
    {
        OPEN_WAVE_OR_SKIP(backend);
        ASSERT_EQ(backend->sampleRate(), 44100);
        Engine engine(EngineOptions{.fixedFrameDuration = 1.0 / 60, .seed = 1, .logToStderr = false});
        Audio& audio = engine.provide(std::make_unique<Audio>(std::move(backend)));
        audio.setMasterVolume(kMaster);
        AudioSource& s = engine.scene().create("Speaker").add<AudioSource>();
        s.playOnAwake = false;
        s.clip = std::make_shared<const AudioClip>(makeTone("Tone", kFrequency, kSeconds, kAmplitude));
        s.pitch = kPitch;
        s.volume = kVolume;
        s.Play();
        ASSERT_TRUE(s.isPlaying());
        // The tone lasts 0.5 / 1.5, about 0.33 s, so 1.5 s leaves ample room for a slow machine
        // while still ending a run that hangs.
        EXPECT_TRUE(runRealTime(
            engine, [&] { return !s.isPlaying(); }, 1.5))
            << "the tone never ended";
    }  // the engine closes the device, which completes the file

    const test::WavData wav = test::readWav(wavPath().string());
    ASSERT_TRUE(wav.error.empty()) << wav.error;
    ASSERT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.sampleRate, 44100);
    const auto mix = test::channelSamples(wav, 0);
    const float expectedPeak = kAmplitude * kVolume * kMaster;
    // The expected peak is 0.5 * 0.8 * 0.5 = 0.2. Cutting at a tenth of it, 0.02, drops the
    // silence the device wrote before and after the tone, which would otherwise spoil length and
    // level.
    const test::Span loud = test::loudPart(mix, 0.1f * expectedPeak);
    ASSERT_GT(loud.size(), 0u) << "nothing was written";
    const std::span<const float> tone = std::span<const float>(mix).subspan(loud.begin, loud.size());

    // Pitch shortens and raises the tone together: about 0.333 s instead of 0.5 s, and 660 Hz
    // instead of 440 Hz.
    EXPECT_NEAR(static_cast<float>(tone.size()) / wav.sampleRate, kSeconds / kPitch, 0.01f);
    EXPECT_NEAR(test::zeroCrossingFrequency(tone, wav.sampleRate), kFrequency * kPitch, 5.0f);
    EXPECT_NEAR(test::peakOf(tone), expectedPeak, 0.1f * expectedPeak);
    // The middle half stays clear of the start and end, where a ramp would lower the level. A
    // steady sine has an RMS of peak / sqrt(2), here about 0.141.
    const std::span<const float> middle = tone.subspan(tone.size() / 4, tone.size() / 2);
    EXPECT_NEAR(test::rmsOf(middle), expectedPeak / std::sqrt(2.0f), 0.1f * expectedPeak);
}

TEST_F(OpenAlWave, VoicesFollowPlayPauseResumeAndStop) {
    OPEN_WAVE_OR_SKIP(backend);
    // A grid's worth of sources: engine, skid and impact for twenty cars.
    std::vector<VoiceId> voices;
    for (int i = 0; i < 60; ++i) voices.push_back(backend->createVoice());
    for (VoiceId v : voices) ASSERT_NE(v, 0u);

    auto engineLoop = std::make_shared<const AudioClip>(synthEngineLoop());
    const VoiceId v = voices.front();
    VoiceMix mix;
    mix.loop = true;
    mix.gain = 0.1f;
    backend->setMix(v, mix);
    EXPECT_EQ(backend->state(v), VoiceState::Stopped);
    backend->play(v, engineLoop, 0.25f);
    EXPECT_EQ(backend->state(v), VoiceState::Playing);
    // The device mixes in real time, so the position may already have moved past the start offset;
    // it can only be bounded from below.
    EXPECT_GE(backend->time(v), 0.25f);
    backend->pause(v);
    EXPECT_EQ(backend->state(v), VoiceState::Paused);
    const float held = backend->time(v);
    // Two reads with real time passing between them must agree, which shows that the device itself
    // is holding the voice.
    EXPECT_FLOAT_EQ(backend->time(v), held);
    backend->resume(v);
    EXPECT_EQ(backend->state(v), VoiceState::Playing);
    backend->setTime(v, 0.75f);
    // The voice is playing again and moves on between the two calls, hence the wide tolerance.
    EXPECT_NEAR(backend->time(v), 0.75f, 0.1f);
    backend->stop(v);
    EXPECT_EQ(backend->state(v), VoiceState::Stopped);
    EXPECT_FLOAT_EQ(backend->time(v), 0.0f);
    // Resume acts on a paused voice only; after a stop it must not start the clip again.
    backend->resume(v);
    EXPECT_EQ(backend->state(v), VoiceState::Stopped);

    backend->play(v, std::make_shared<const AudioClip>(), 0);
    EXPECT_EQ(backend->state(v), VoiceState::Stopped) << "an empty clip does not play";
    for (VoiceId id : voices) backend->releaseVoice(id);
    // Asking about a released voice is allowed and reports it as stopped.
    EXPECT_EQ(backend->state(v), VoiceState::Stopped);
    EXPECT_NE(backend->createVoice(), 0u) << "released voices can be had again";
}

TEST_F(OpenAlWave, OpeningPicksOpenAlWhenADeviceOpens) {
    Log log(16, false);
    auto backend = openAudioBackend(log);
    // openAudioBackend falls back to the null backend instead of returning null, so the name is
    // what tells whether OpenAL opened.
    if (backend->name() != "OpenAL") GTEST_SKIP() << "OpenAL cannot open its wave-file device";
    EXPECT_EQ(log.count("without sound"), 0u);
}

TEST_F(OpenAlWave, MissingDeviceFallsBackToSilenceWithOneLogLine) {
    Log log(16, false);
    auto backend = openAudioBackend(log, AudioDeviceOptions{.deviceName = "No Such Sound Device"});
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->name(), "null");
    // Exactly one line: the fallback is reported, but not once for every attempt or step along the
    // way.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("without sound"));

    // The silent backend still keeps time for the game.
    Engine engine(EngineOptions{.fixedFrameDuration = 1.0 / 64, .seed = 1, .logToStderr = false});
    engine.provide(std::make_unique<Audio>(std::move(backend)));
    AudioSource& s = engine.scene().create("Speaker").add<AudioSource>();
    s.clip = std::make_shared<const AudioClip>(makeTone("Tone", 440, 0.25f, 0.5f));
    s.Play();
    // The 0.25 s clip is 16 frames of 1/64 s, so it still plays after 15 and ends with the next.
    engine.runFrames(15);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(1);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace tarmac
