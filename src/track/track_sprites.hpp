#pragma once
// The menu's track pictures as interface sprites, made when first named: for every track
// scene of the scene list (entries with "generator": "track"), "TrackMap_" + scene name is
// its thumbnail and "TrackBackground_" + scene name its page background, both drawn from the
// track file (track_picture.hpp). Scene data names them like any sprite:
//
//   "TableSpriteList": [{"asset": "TrackMap_Speedway"}, {"asset": "TrackMap_Dunes"}]
#include <string>
#include <string_view>

namespace tarmac {
class AssetLibrary;
class DataSceneSource;
class Log;
}  // namespace tarmac

namespace tarmac::track {

inline constexpr int kMapWidth = 400, kMapHeight = 250;
inline constexpr int kBackdropWidth = 640, kBackdropHeight = 360;

inline std::string trackMapSpriteName(std::string_view scene) { return "TrackMap_" + std::string(scene); }
inline std::string trackBackgroundSpriteName(std::string_view scene) { return "TrackBackground_" + std::string(scene); }

// Offers the pictures as sprites. `scenes` and `log` must outlive `assets`' use of them. A
// name of no track scene (or of a track file that cannot be read, which is logged) gives no
// sprite; the picture holder then shows its plain colour.
void installTrackSprites(AssetLibrary& assets, const DataSceneSource& scenes, Log& log);

}  // namespace tarmac::track
