// The music fades and one-shot sounds: a fade in climbs to the source's starting volume (at
// once when it is already close), a fade out falls ever faster and stops the source, a new
// fade cancels the running one, and the listed sounds and sources play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "frontend/manage_audio.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/core.hpp"

namespace tarmac::test {
namespace {

std::shared_ptr<const AudioClip> clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 8000, std::vector<float>(static_cast<std::size_t>(8000 * seconds), 0.1f));
}

class MusicFades : public ::testing::Test {
protected:
    // A looping music source whose volume at scene start is `startVolume`.
    ManageAudio& build(float startVolume = 0.8f) {
        SceneObject& o = engine.scene().create("Music");
        music = &o.add<AudioSource>();
        music->clip = clip("music", 2);
        music->loop = true;
        music->volume = startVolume;
        music->Play();
        auto& manage = o.add<ManageAudio>();
        engine.frame();
        return manage;
    }

    NullAudioBackend* backend = nullptr;
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 4, .logToStderr = false}};
    Audio& audio = engine.provide(std::make_unique<Audio>([this] {
        auto b = std::make_unique<NullAudioBackend>();
        backend = b.get();
        return b;
    }()));
    AudioSource* music = nullptr;
};

TEST_F(MusicFades, AFadeInClimbsToTheStartingVolumeAndStartsTheSource) {
    ManageAudio& manage = build(0.8f);
    EXPECT_FLOAT_EQ(manage.AudioRefVolume, 0.8f);
    music->Stop();
    music->volume = 0.1f;
    manage.audioFadeIn();
    EXPECT_TRUE(music->isPlaying());
    float last = music->volume;
    int frames = 0;
    while (music->volume != 0.8f && frames < 1000) {
        engine.frame();
        ++frames;
        EXPECT_GT(music->volume, last) << "frame " << frames;
        last = music->volume;
    }
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_GT(frames, 10) << "a fade, not a jump";
    engine.runFrames(20);
    EXPECT_FLOAT_EQ(music->volume, 0.8f) << "the fade has ended";
}

TEST_F(MusicFades, AFadeInFromCloseToTheStartingVolumeSetsItAtOnce) {
    for (float from : {0.76f, 0.75f, 0.8f, 0.95f}) {
        SCOPED_TRACE(from);
        ManageAudio& manage = build(0.8f);
        music->volume = from;
        manage.audioFadeIn();
        EXPECT_FLOAT_EQ(music->volume, 0.8f);
        manage.object().destroy();
        engine.frame();
    }
}

TEST_F(MusicFades, AFadeOutFallsFasterAndFasterAndStopsTheSourceAtTheEnd) {
    ManageAudio& manage = build(1.0f);
    ASSERT_TRUE(music->isPlaying());
    manage.audioFadeOut();
    std::vector<float> volumes{music->volume};
    while (music->isPlaying() && volumes.size() < 2000) {
        engine.frame();
        volumes.push_back(music->volume);
    }
    ASSERT_FALSE(music->isPlaying());
    EXPECT_EQ(volumes.back(), 0.0f);
    // Every frame before the last left more than 0.05: the source stopped as soon as it fell
    // to 0.05 or less.
    for (std::size_t i = 0; i + 1 < volumes.size(); ++i) EXPECT_GT(volumes[i], 0.05f) << "frame " << i;
    // Each frame takes a larger share of the volume than the one before.
    for (std::size_t i = 2; i + 1 < volumes.size(); ++i)
        EXPECT_LT(volumes[i] / volumes[i - 1], volumes[i - 1] / volumes[i - 2]) << "frame " << i;
    // Slowly at first: the first frames take far less than later ones.
    ASSERT_GT(volumes.size(), 40u);
    EXPECT_LT(volumes[0] - volumes[1], (volumes[30] - volumes[31]) / 10);
}

TEST_F(MusicFades, ANewFadeCancelsTheOneUnderWay) {
    ManageAudio& manage = build(0.8f);
    manage.audioFadeOut();
    engine.runFrames(60);
    const float lowered = music->volume;
    ASSERT_LT(lowered, 0.8f);
    ASSERT_TRUE(music->isPlaying());
    manage.audioFadeIn();
    engine.runFrames(500);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_TRUE(music->isPlaying()) << "the fade out did not go on to stop it";

    manage.audioFadeIn();
    manage.audioFadeOut();
    engine.runFrames(500);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(music->volume, 0.0f);
}

TEST_F(MusicFades, TheListedSoundsAndSourcesPlay) {
    ManageAudio& manage = build();
    auto& jingle = engine.scene().create("Jingle").add<AudioSource>();
    jingle.playOnAwake = false;
    jingle.clip = clip("jingle", 1);
    manage.list_Sounds = {clip("click", 0.2f), nullptr};
    manage.list_AudioSource = {&jingle};
    engine.frame();

    const int voices = backend->voiceCount();
    manage.PlayASound(0);
    engine.frame();
    EXPECT_EQ(backend->voiceCount(), voices + 1) << "the click plays on top of the music";
    EXPECT_TRUE(music->isPlaying());
    manage.PlayASound(1);  // an empty entry plays nothing
    manage.PlayASound(2);  // past the list: logged, nothing plays
    engine.frame();
    EXPECT_EQ(backend->voiceCount(), voices + 1);
    EXPECT_TRUE(engine.log().contains("there is no sound 2"));

    EXPECT_FALSE(jingle.isPlaying());
    manage.PlayASoundFromAudioSource(0);
    EXPECT_TRUE(jingle.isPlaying());
}

}  // namespace
}  // namespace tarmac::test

namespace tarmac::test {
namespace {

TEST_F(MusicFades, ASceneMusicSetToFadeInOnStartBeginsSilentAndRisesToItsVolume) {
    SceneObject& o = engine.scene().create("MenuMusic");
    music = &o.add<AudioSource>();
    music->clip = clip("music", 2);
    music->loop = true;
    music->volume = 0.6f;
    auto& manage = o.add<ManageAudio>();
    manage.b_FadeInOnStart = true;
    engine.frame();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume, 0.1f) << "not at full volume from the first frame";
    for (int i = 0; i < 200 && music->volume != 0.6f; ++i) engine.frame();
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_FLOAT_EQ(manage.AudioRefVolume, 0.6f);
}

}  // namespace
}  // namespace tarmac::test
