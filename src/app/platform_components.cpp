/*
 * Fills the two tables that data files draw on: component classes in the registry and built-in
 * assets in the library. The two functions share no state and do not call each other.
 */
#include "app/platform_components.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/game_clips.hpp"
#include "platform/core/waypoint_circuit.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/net/network_view.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_texture.hpp"
#include "platform/render/frame_counter_switch.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"
#include "platform/ui/shape_sprites.hpp"
#include "platform/ui/ui_components.hpp"

namespace tarmac::app {

// A class missing from this list is not offered by this function; the interface's classes come in
// through their own function at the end.
void registerPlatformComponents(ComponentRegistry& registry) {
    registry.add<WaypointCircuit>();
    registry.add<net::NetworkView>();
    registry.add<Rigidbody>();
    registry.add<BoxCollider>();
    registry.add<SphereCollider>();
    registry.add<CapsuleCollider>();
    registry.add<MeshCollider>();
    registry.add<render::MeshRenderer>();
    registry.add<render::Camera>();
    registry.add<render::CameraTexture>();
    registry.add<render::Light>();
    registry.add<render::RenderSettings>();
    registry.add<render::TrailRenderer>();
    registry.add<render::ParticleSystem>();
    registry.add<render::BlobShadow>();
    registry.add<render::FrameCounterSwitch>();
    registry.add<AudioSource>();
    registry.add<AudioListener>();
    ui::registerUiComponents(registry);
}

// Assets are stored under their type and a name, and data files refer to them by that name, so
// renaming one here breaks the files that use it.
void registerBuiltInAssets(AssetLibrary& assets, bool soundHeard) {
    // Takes the mesh by value, so it can be given its name and then moved into the shared copy;
    // the mesh's own name and its library key are thereby the same string.
    auto mesh = [&](const char* name, render::Mesh m) {
        m.name = name;
        assets.add<render::Mesh>(name, std::make_shared<render::Mesh>(std::move(m)));
    };
    mesh("Box", render::makeBox());
    mesh("Cylinder", render::makeCylinder());
    mesh("Cone", render::makeCone());
    mesh("Sphere", render::makeSphere());
    mesh("Plane", render::makePlane());
    // The shape constants serve both as the sprite's key and as the choice of what is drawn.
    for (std::string_view shape : {ui::kShapeDisc, ui::kShapeRing, ui::kShapeStar})
        assets.add<ui::Sprite>(shape, ui::makeShapeSprite(shape));
    // Both sources yield clips with names, and the loop stores either kind the same way.
    for (const auto& clip : soundHeard ? synthesiseGameClips() : silentGameClips())
        assets.add<AudioClip>(clip.name, clip.clip);
}

}  // namespace tarmac::app
