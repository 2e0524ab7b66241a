// The track pictures offered to scene data as sprites: every track scene of the scene list has
// its map and its page background, by name; other names give nothing.
#include "track/track_sprites.hpp"

#include <gtest/gtest.h>

#include "app/game_components.hpp"
#include "frontend/main_menu.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/data_scene_source.hpp"
#include "platform/ui/sprite.hpp"
#include "support/game_world.hpp"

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

// A track added to the build belongs in the menu's table, with its pictures: the table lists
// every track scene of the scene list, in its order, and every picture it names exists.
TEST(TrackSprites, TheMenusTrackTableListsEveryTrackOfTheBuild) {
    GameWorld world({.components = app::registerGameComponents});
    ASSERT_TRUE(world.engine.loadSceneNow("Menu")) << world.errors();
    const auto& table = *world.scene().find("ScrollMenu_Manager")->get<MainMenu>();
    std::vector<std::string> tracks;
    const auto* scenes = dynamic_cast<const DataSceneSource*>(world.engine.sceneSource());
    ASSERT_TRUE(scenes);
    for (const auto& entry : scenes->list().entries())
        if (entry.generator == "track") tracks.push_back(entry.name);
    EXPECT_EQ(table.SceneName, tracks);
    EXPECT_EQ(table.TableName.size(), tracks.size());
    EXPECT_EQ(table.UnlockOrLock.size(), tracks.size());
    EXPECT_EQ(table.LeadName.size(), tracks.size());
    ASSERT_EQ(table.TableSpriteList.size(), tracks.size());
    ASSERT_EQ(table.TableBackgroundSpriteList.size(), tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_TRUE(table.TableSpriteList[i]) << tracks[i];
        EXPECT_TRUE(table.TableBackgroundSpriteList[i]) << tracks[i];
    }
    EXPECT_EQ(world.errors(), "");
}

}  // namespace
}  // namespace tarmac::test
