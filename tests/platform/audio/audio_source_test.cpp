// Sources, the listener and the master volume through the engine's frame loop, on the null
// backend: what game logic sees when it asks a source whether it plays, and (with the backend
// recording everything) what a device would be told.
#include "platform/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/audio.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/game_clips.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/core.hpp"

namespace tarmac {
namespace {

constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so frame sums hit round times

class AudioSourceTest : public ::testing::Test {
protected:
    // The backend is moved into Audio, and Audio into the engine, so the raw pointer has to be
    // taken before the move. Both pointers are borrowed and stay good only as long as engine_
    // keeps the service.
    explicit AudioSourceTest(NullMix recorded = NullMix::Everything) {
        auto backend = std::make_unique<NullAudioBackend>(recorded);
        null_ = backend.get();
        audio_ = &engine_.provide(std::make_unique<Audio>(std::move(backend)));
    }

    // A source with a half-second clip that waits to be played.
    AudioSource& addSource(SceneObject& o, float seconds = 0.5f) {
        auto& s = o.add<AudioSource>();
        // Tests start playback themselves unless they set this back to true, which has to happen
        // before the source is enabled.
        s.playOnAwake = false;
        s.clip = std::make_shared<const AudioClip>(makeTone("Tone", 440, seconds, 0.5f));
        return s;
    }
    SceneObject& object(const char* name = "Car") { return engine_.scene().create(name); }
    // Rounds to whole frames: 0.25 s runs 16 frames and 0.25 - kFrame runs 15. Keep durations at
    // multiples of 1/64 s, or the checks one frame before and at the end lose their meaning.
    void seconds(double s) { engine_.runFrames(static_cast<int>(std::lround(s / kFrame))); }
    // What the backend was told for the test's only voice (the first one made).
    VoiceMix onlyVoiceMix() const {
        // Voice ids start at 1. When the backend has no such voice, the gain of -1 matches no gain
        // a test expects, so a missing voice shows up as a failure instead of a null dereference.
        const VoiceMix* m = null_->mix(1);
        return m ? *m : VoiceMix{.gain = -1};
    }

    Engine engine_{EngineOptions{.fixedFrameDuration = kFrame, .seed = 1, .logToStderr = false}};
    NullAudioBackend* null_ = nullptr;
    Audio* audio_ = nullptr;
};

TEST_F(AudioSourceTest, OneShotClipStopsWhenItsLengthHasGone) {
    AudioSource& s = addSource(object());
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    seconds(0.25);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-4);
    // 16 + 15 frames bring the position to 31/64 s of a 32/64 s clip. The next frame lands exactly
    // on the length, which already counts as finished, and a finished source reports time 0.
    seconds(0.25 - kFrame);
    EXPECT_TRUE(s.isPlaying()) << "one frame before the end";
    seconds(kFrame);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

// Play positions move alike whether the backend takes loudness and direction (a device) or
// not (headless runs, where nobody works them out).
class AudioPlayback : public AudioSourceTest, public ::testing::WithParamInterface<NullMix> {
protected:
    // The recording mode must be known before the base fixture builds its backend. GetParam is a
    // static member, so it can be called here although the WithParamInterface base is constructed
    // after AudioSourceTest.
    AudioPlayback() : AudioSourceTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Backends, AudioPlayback, ::testing::Values(NullMix::Everything, NullMix::PlayPositions),
                         [](const auto& info) {
                             return std::string(info.param == NullMix::Everything ? "WithPlacement" : "PlayPositionsOnly");
                         });

TEST_P(AudioPlayback, PitchChangesHowLongAClipPlays) {
    struct Case {
        float pitch;
        double playsFor;
    };
    // Playing time is clip length divided by pitch: 0.5 s at pitch 2 lasts 0.25 s, and at pitch
    // 0.5 it lasts 1 s.
    for (const Case c : {Case{2.0f, 0.25}, Case{1.0f, 0.5}, Case{0.5f, 1.0}}) {
        SceneObject& o = object();
        AudioSource& s = addSource(o);
        s.pitch = c.pitch;
        s.Play();
        EXPECT_FLOAT_EQ(onlyVoiceMix().pitch, c.pitch) << "the freed voice of the last round plays";
        seconds(c.playsFor - kFrame);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch;
        seconds(kFrame);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch;
        // The voice is free again once this frame has run. Without that, the next round's source
        // would get another id and onlyVoiceMix, which looks at id 1, would read the wrong voice.
        o.destroy();
        engine_.frame();
    }
}

TEST_P(AudioPlayback, LoopingSourcePlaysOnAndWraps) {
    AudioSource& s = addSource(object());
    s.loop = true;
    s.Play();
    seconds(1.25);
    EXPECT_TRUE(s.isPlaying());
    // 1.25 s is two full passes of the 0.5 s clip plus 0.25 s. That remainder is also why 0.25 s
    // more, with looping off, reaches the end.
    EXPECT_NEAR(s.time(), 0.25f, 1e-4);
    s.loop = false;  // read each frame: the clip now ends at its end
    seconds(0.25);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePlace) {
    AudioSource& s = addSource(object());
    s.Play();
    seconds(0.125);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    seconds(2.0);
    EXPECT_NEAR(s.time(), 0.125f, 1e-4);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    // 0.125 s was played before the pause, so 0.375 s or 24 frames remain, and the two paused
    // seconds count for nothing. After 23 frames it still plays; the 24th ends it.
    seconds(0.375 - kFrame);
    EXPECT_TRUE(s.isPlaying());
    seconds(kFrame);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopAndPlayAgainRestarts) {
    AudioSource& s = addSource(object());
    s.Play();
    seconds(0.25);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();
    EXPECT_FALSE(s.isPlaying()) << "a stopped source does not resume";
    s.Play();
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    seconds(0.25);
    s.Play();  // restarts while playing
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    // Seeking moves a playing source without restarting it: 0.4 + 0.125 is 0.525 s, past the end
    // of the 0.5 s clip. Had the seek been lost, the source would still be playing at 0.125 s.
    s.setTime(0.4f);
    seconds(0.125);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SourcesCostNothingUntilTheyPlay) {
    // A grid of cars, each with engine, skid and impact sources that have not played yet.
    for (int car = 0; car < 20; ++car) {
        SceneObject& o = object();
        for (int k = 0; k < 3; ++k) addSource(o);
    }
    // Sixty sources exist and have been through a frame, so neither adding nor updating a source
    // may take a voice. A voice is taken on the first play, which keeps idle sources off the
    // device's limited supply.
    engine_.frame();
    EXPECT_EQ(null_->voiceCount(), 0);
    EXPECT_EQ(audio_->activeSourceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisableReleasesTheVoice) {
    SceneObject& o = object();
    // The object is inactive while the source is set up, so the clip and playOnAwake are in place
    // by the time setActive(true) enables it. Playback then begins inside that call, with no frame
    // needed.
    o.setActive(false);
    AudioSource& s = addSource(o);
    s.playOnAwake = true;
    EXPECT_FALSE(s.isPlaying());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(null_->voiceCount(), 1);

    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(null_->voiceCount(), 0);
    EXPECT_EQ(audio_->activeSourceCount(), 0);

    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f) << "enabled again, it starts over";
    // Disabling the component alone must give the voice back just as deactivating the whole object
    // does.
    s.setEnabled(false);
    EXPECT_EQ(null_->voiceCount(), 0);
    s.Play();
    EXPECT_FALSE(s.isPlaying()) << "a disabled source does not play";
}

TEST_F(AudioSourceTest, DestroyReleasesTheVoice) {
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    addSource(a).Play();
    AudioSource& kept = addSource(b);
    kept.Play();
    EXPECT_EQ(null_->voiceCount(), 2);
    a.destroy();
    // The destroyed object's source has given up its voice by the end of this frame, and the other
    // source's voice is untouched.
    engine_.frame();
    EXPECT_EQ(null_->voiceCount(), 1);
    EXPECT_TRUE(kept.isPlaying());
}

TEST_F(AudioSourceTest, CloneGetsItsOwnVoice) {
    SceneObject& original = object("Original");
    AudioSource& s = addSource(original);
    s.volume = 0.3f;
    s.Play();
    // The original is playing when it is copied, so a plain copy of its state would carry the
    // voice id along. The copied playOnAwake is false, which keeps the clone quiet until Play.
    SceneObject& copy = engine_.scene().instantiate(original);
    AudioSource* c = copy.get<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->volume, 0.3f) << "the designer values come along";
    EXPECT_FALSE(c->isPlaying()) << "the copy does not share the original's voice";
    c->Play();
    seconds(0.125);
    // With a shared voice, stopping the clone here, or destroying it below, would silence the
    // original as well.
    c->Stop();
    EXPECT_TRUE(s.isPlaying());
    copy.destroy();
    engine_.frame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(null_->voiceCount(), 1);
}

TEST_F(AudioSourceTest, FieldsReachTheBackendEachFrame) {
    AudioSource& s = addSource(object());
    s.volume = 0.5f;
    s.Play();
    // No frame has run since Play, so Play itself must hand over the mix; otherwise the voice
    // would start with settings it was never given. Later field changes are picked up by the next
    // frame.
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.5f) << "applied at once on play";
    s.pitch = 1.5f;
    s.mute = true;
    engine_.frame();
    EXPECT_FLOAT_EQ(onlyVoiceMix().pitch, 1.5f);
    // Mute sends a gain of 0 but leaves volume alone, which is how 0.5 comes back after unmuting.
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "muted sources keep playing";
    s.mute = false;
    engine_.frame();
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.5f);
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndReachesTheBackend) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float set, expected;
    };
    EXPECT_FLOAT_EQ(audio_->masterVolume(), 1.0f);
    // NaN needs its own handling: it fails every ordered comparison, so std::clamp would hand it
    // straight back. It has to end as 0. The new volume reaches the backend within the call,
    // without a frame.
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{nan, 0.0f}}) {
        audio_->setMasterVolume(c.set);
        EXPECT_FLOAT_EQ(audio_->masterVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(null_->masterVolume(), c.expected) << c.set;
    }
}

TEST_F(AudioSourceTest, LatestListenerHearsPositionalSources) {
    SceneObject& carObject = object("Car");
    carObject.transform().setPosition(Vec3(0, 0, 0));
    AudioSource& s = addSource(carObject);
    s.loop = true;
    s.spatialBlend = 1;
    // With a full spatial blend the gain falls as minDistance / distance: 4 units give 0.25, 20
    // give 0.05 and 2 give 0.5. At distance 0 it stays at 1.
    s.minDistance = 1;
    s.Play();

    engine_.frame();
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 1.0f) << "no listener: the origin hears";

    SceneObject& far = object("FarCamera");
    far.transform().setPosition(Vec3(-20, 0, 0));
    far.add<AudioListener>();
    SceneObject& near = object("NearCamera");
    near.transform().setPosition(Vec3(0, 0, -4));
    // Added after the far listener, so this one takes over. The far one is not forgotten: it hears
    // again as soon as this object is deactivated.
    AudioListener& nearEars = near.add<AudioListener>();
    engine_.frame();
    EXPECT_EQ(audio_->activeListener(), &nearEars);
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.25f);
    // Direction is relative to the listener. An unrotated one looks along +z, so from z = -4 the
    // source at the origin lies straight ahead, and from x = -20 it lies along +x, on the right.
    EXPECT_NEAR(onlyVoiceMix().direction.z, 1.0f, 1e-5f) << "straight ahead";

    near.setActive(false);
    engine_.frame();
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.05f);
    EXPECT_NEAR(onlyVoiceMix().direction.x, 1.0f, 1e-5f) << "to the far listener's right";

    far.transform().setPosition(Vec3(-2, 0, 0));  // the listener follows its object
    engine_.frame();
    EXPECT_FLOAT_EQ(onlyVoiceMix().gain, 0.5f);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndReuseTheirVoice) {
    AudioSource& s = addSource(object());
    s.volume = 0.8f;
    s.loop = true;
    s.Play();
    auto click = std::make_shared<const AudioClip>(makeTone("Click", 1000, 0.125f, 0.5f));
    // A one-shot takes a voice of its own beside the looping clip, here id 2. Its gain is the
    // source volume times the given scale: 0.8 * 0.5 = 0.4.
    s.PlayOneShot(click, 0.5f);
    EXPECT_EQ(null_->voiceCount(), 2);
    const VoiceMix* shot = null_->mix(2);
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->gain, 0.4f);
    EXPECT_FALSE(shot->loop) << "a one-shot plays once even on a looping source";
    EXPECT_EQ(null_->state(2), VoiceState::Playing);
    seconds(0.125);
    // A finished one-shot leaves its voice allocated but stopped. The next PlayOneShot takes that
    // voice, so a source firing many shots in turn does not pile up voices.
    EXPECT_EQ(null_->state(2), VoiceState::Stopped);
    EXPECT_TRUE(s.isPlaying());
    s.PlayOneShot(click, 1.0f);
    EXPECT_EQ(null_->voiceCount(), 2) << "the finished one-shot's voice is used again";
    s.Pause();
    EXPECT_EQ(null_->state(2), VoiceState::Paused) << "pausing holds the one-shots too";
    s.UnPause();
    EXPECT_EQ(null_->state(2), VoiceState::Playing);
    s.PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(null_->voiceCount(), 2) << "no clip, no voice";
}

TEST_F(AudioSourceTest, SourcesWithoutAServiceOrASceneStayQuiet) {
    // A source on no object at all.
    AudioSource loose;
    loose.clip = std::make_shared<const AudioClip>(makeTone("Tone", 440, 0.5f, 0.5f));
    loose.Play();
    loose.PlayOneShot(loose.clip);
    loose.Pause();
    loose.Stop();
    EXPECT_FALSE(loose.isPlaying());

    // A template: no scene, so nothing plays and nothing breaks.
    SceneObject templateObject("Template");
    AudioSource& t = addSource(templateObject);
    t.Play();
    EXPECT_FALSE(t.isPlaying());

    // This engine has a scene but was never given an Audio service. Play and PlayOneShot must find
    // that out for themselves, leaving the source stopped at time 0.
    Engine silent(EngineOptions{.fixedFrameDuration = kFrame, .seed = 1, .logToStderr = false});
    AudioSource& s = addSource(silent.scene().create("NoAudio"));
    s.Play();
    s.PlayOneShot(s.clip);
    silent.frame();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, SourceWithoutAClipDoesNotPlay) {
    AudioSource& s = addSource(object());
    s.clip = nullptr;
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    // The clip is checked before a voice is taken, so a Play that cannot sound costs nothing.
    EXPECT_EQ(null_->voiceCount(), 0);
}

}  // namespace
}  // namespace tarmac
