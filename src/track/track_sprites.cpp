/*
 * Draws track pictures on demand: a factory registered with the asset library answers sprite names
 * that start with one of two prefixes. The prefix chooses between map and backdrop, and the rest
 * of the name is looked up in a copied scene list. The track file found there is loaded, drawn and
 * wrapped by spriteOf. A name that leads to no readable track gives nullptr.
 */
#include "track/track_sprites.hpp"

#include "platform/data/asset_library.hpp"
#include "platform/data/data_scene_source.hpp"
#include "platform/ui/sprite.hpp"
#include "track/track_picture.hpp"
#include "track/track_reader.hpp"

namespace tarmac::track {

namespace {

constexpr std::string_view kMapPrefix = "TrackMap_";
constexpr std::string_view kBackgroundPrefix = "TrackBackground_";

// Takes the picture by value so that its pixel buffer can be moved into the image instead of
// copied.
std::shared_ptr<const ui::Sprite> spriteOf(TrackPicture picture) {
    auto image = std::make_shared<ui::UiImage>();
    image->width = picture.width;
    image->height = picture.height;
    image->channels = 4;
    image->pixels = std::move(picture.rgba);
    image->version = 1;
    return ui::Sprite::whole(std::move(image));
}

}  // namespace

void installTrackSprites(AssetLibrary& assets, const DataSceneSource& scenes, Log& log) {
    // The list and the folder are kept by value: a race on a track file replaces the engine's
    // scene source, and the sprites are still drawn after that.
    assets.addFactory(ui::Sprite::kAssetType, [list = scenes.list(), dir = scenes.contentDir(),
                                               &log](std::string_view name) -> std::shared_ptr<const void> {
        const bool map = name.starts_with(kMapPrefix);
        if (!map && !name.starts_with(kBackgroundPrefix)) return nullptr;
        // The scene name is what follows the prefix: "TrackMap_Dunes" loses its first 9 characters
        // and leaves "Dunes".
        const std::string_view scene = name.substr(map ? kMapPrefix.size() : kBackgroundPrefix.size());
        const SceneEntry* entry = list.find(scene);
        if (!entry || entry->generator != "track") return nullptr;
        const auto track = loadTrackFile(dir / entry->source, entry->source, log);
        if (!track) return nullptr;
        return map ? spriteOf(drawTrackMap(*track, kMapWidth, kMapHeight))
                   : spriteOf(drawTrackBackdrop(*track, kBackdropWidth, kBackdropHeight));
    });
}

}  // namespace tarmac::track
