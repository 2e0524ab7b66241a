// The track pictures offered to scene data as sprites: every track scene of the scene list has
// its map and its page background, by name; other names give nothing.
#include <gtest/gtest.h>

#include "app/game_components.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/ui/sprite.hpp"
#include "support/game_world.hpp"
#include "track/track_sprites.hpp"

namespace tarmac::test {
namespace {

TEST(TrackSprites, EveryShippedTrackHasItsMapAndBackground) {
    GameWorld world({.components = app::registerGameComponents});
    auto& assets = *world.engine.service<AssetLibrary>();
    for (const auto& track : kShippedTracks) {
        SCOPED_TRACE(track);
        const auto map = assets.find<ui::Sprite>(track::trackMapSpriteName(track));
        ASSERT_TRUE(map && map->image);
        EXPECT_EQ(map->size, Vec2(track::kMapWidth, track::kMapHeight));
        const auto background = assets.find<ui::Sprite>(track::trackBackgroundSpriteName(track));
        ASSERT_TRUE(background && background->image);
        EXPECT_EQ(background->size, Vec2(track::kBackdropWidth, track::kBackdropHeight));
        EXPECT_EQ(assets.find<ui::Sprite>(track::trackMapSpriteName(track)), map) << "made once";
    }
    for (const char* name : {"TrackMap_Nowhere", "TrackMap_Menu", "TrackBackground_", "Speedway", "Map_Speedway"})
        EXPECT_EQ(assets.find<ui::Sprite>(name), nullptr) << name;
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
