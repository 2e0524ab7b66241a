#pragma once
// Offers the track builder to the scene list: entries {"generator": "track", "source": ...}
// are built from their track file, and the meshes they name become assets.
namespace tarmac {
class AssetLibrary;
class SceneGenerators;
}  // namespace tarmac

namespace tarmac::track {

void installTrackGenerator(SceneGenerators& generators, AssetLibrary& assets);

}  // namespace tarmac::track
