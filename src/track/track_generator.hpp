#pragma once
// Offers the track builder to the scene list: entries {"generator": "track", "source": ...}
// are built from their track file, and the meshes they name become assets. `minGridSlots` widens
// every track's grid (start positions and path targets) to at least that many cars, for races
// with more cars than the track file plans.
namespace tarmac {
class AssetLibrary;
class SceneGenerators;
}  // namespace tarmac

namespace tarmac::track {

void installTrackGenerator(SceneGenerators& generators, AssetLibrary& assets, int minGridSlots = 0);

}  // namespace tarmac::track
