// What a game set up headless gets: the built-in clips are there by name with their lengths
// (sources play them exactly as long as with a sound device), but nobody made their sound.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/game_clips.hpp"
#include "platform/core/core.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/settings/temp_dir.hpp"

namespace tarmac::app {
namespace {

struct ClipCase {
    std::string_view name;
    float seconds;
};

TEST(HeadlessGameSetup, BuiltInClipsKeepTheirLengthsAndPlayForThem) {
    test::TempDir dir;
    GameSetupOptions options;
    options.headless = true;
    options.dataDir = dir.path().string();
    options.fixedFrameDuration = 1.0 / 64.0;
    options.logToStderr = false;
    Game game = createGame(options);
    Engine& engine = *game.engine;
    auto* assets = engine.service<AssetLibrary>();
    ASSERT_NE(assets, nullptr);
    for (const ClipCase c : {ClipCase{clip_names::kImpact, 0.4f}, ClipCase{clip_names::kCountdownBeep, 0.3f},
                             ClipCase{clip_names::kMusic, 8.0f}}) {
        SCOPED_TRACE(std::string(c.name));
        const auto clip = assets->find<AudioClip>(c.name);
        ASSERT_TRUE(clip && clip->valid());
        EXPECT_NEAR(clip->length(), c.seconds, 1e-3);
        EXPECT_EQ(clip->sample(clip->frameCount() / 2), 0.0f) << "no device: its sound is never made";

        auto& source = engine.scene().create("Source").add<AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        source.Play();
        engine.runFrames(static_cast<int>(c.seconds * 64) - 2);
        EXPECT_TRUE(source.isPlaying());
        engine.runFrames(4);
        EXPECT_FALSE(source.isPlaying());
        source.object().destroy();
    }
}

}  // namespace
}  // namespace tarmac::app
