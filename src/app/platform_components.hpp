#pragma once
// Offers the engine layer's own component classes (physics, rendering, sound, interface,
// route) and its built-in assets (primitive meshes, synthesised clips) to the data files.
namespace tarmac {
class AssetLibrary;
class ComponentRegistry;
}  // namespace tarmac

namespace tarmac::app {

void registerPlatformComponents(ComponentRegistry& registry);
// Primitive meshes ("Box", "Cylinder", "Cone", "Sphere", "Plane") and the game's sound clips:
// synthesised when `soundHeard`, otherwise silent ones of the same lengths (no sound device
// plays them, and making them would cost tens of milliseconds per game).
void registerBuiltInAssets(AssetLibrary& assets, bool soundHeard = true);

}  // namespace tarmac::app
