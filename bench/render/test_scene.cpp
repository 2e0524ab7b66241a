/*
 * Builds a repeatable scene for the rendering benchmarks and moves its cars between frames.
 * Everything is placed by index arithmetic with no random input, so runs with the same prop count
 * get the same layout. Scene objects go into the engine's scene, while the interface quads go into
 * a draw list that the caller supplies. The two functions are tied together by the "Car" tag: the
 * builder sets it, and the mover finds the cars by it. The returned count covers the ground, props
 * and car bodies, but not shadows, trails, particles or quads.
 */
#include "test_scene.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/render/blob_shadow.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/primitives.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/trail_renderer.hpp"

namespace tarmac::render::bench {

TestScene buildTestScene(Engine& engine, ui::DrawList& drawList, int meshCount) {
    Scene& scene = engine.scene();
    TestScene out;
    scene.create("Settings").add<RenderSettings>();
    auto& sun = scene.create("Sun").add<Light>();
    sun.transform().setEulerAngles({50, 30, 0});

    auto& ground = scene.create("Ground").add<MeshRenderer>();
    ground.mesh = std::make_shared<const Mesh>(makePlane(400, 400, 20, 20));
    ground.materialValues.color = {0.35f, 0.5f, 0.3f, 1};
    ++out.meshes;

    // The props share these four meshes through shared pointers, so a larger prop count adds
    // objects but no new geometry.
    const std::shared_ptr<const Mesh> shapes[] = {
        std::make_shared<const Mesh>(makeBox({2, 3, 2})),
        std::make_shared<const Mesh>(makeCylinder(0.6f, 4, 16)),
        std::make_shared<const Mesh>(makeSphere(1.2f, 16, 12)),
        std::make_shared<const Mesh>(makeCone(1, 3, 16)),
    };
    // Side of the smallest square grid that holds all the props: for 300 the root is about 17.3,
    // so 18. With no props the side is 0, but then the loop that divides by it never runs.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(meshCount))));
    for (int i = 0; i < meshCount; ++i) {
        auto& r = scene.create("Prop" + std::to_string(i)).add<MeshRenderer>();
        // Columns are centred around x = 0, 8 units apart: a side of 18 gives x from -72 to 64.
        // Rows start at z = 10, beyond the cars, and for 300 props reach 16 * 8 + 10 = 138.
        const float x = static_cast<float>(i % side - side / 2) * 8.0f;
        const float z = static_cast<float>(i / side) * 8.0f + 10.0f;
        r.transform().setPosition({x, 1.5f, z});
        r.mesh = shapes[i % 4];
        // Red cycles through 0.3, 0.65 and 1, blue through 0.9, 0.7, 0.5 and 0.3, so a colour
        // comes back after 12 props.
        r.materialValues.color = {0.3f + 0.7f * static_cast<float>(i % 3) / 2.0f, 0.4f, 0.9f - 0.2f * static_cast<float>(i % 4), 1};
        // Every tenth prop, starting with the first, is half transparent, so 300 props include 30
        // blended ones.
        if (i % 10 == 0) {
            r.materialValues.blend = BlendMode::Transparent;
            r.materialValues.color.w = 0.5f;
        }
        ++out.meshes;
    }

    const auto carBody = std::make_shared<const Mesh>(makeBox({1.8f, 1, 4}));
    for (int c = 0; c < 8; ++c) {
        SceneObject& car = scene.create("Car" + std::to_string(c));
        car.setTag("Car");
        // Eight cars side by side, 3 units apart, from x = -12 to x = 9.
        car.transform().setPosition({static_cast<float>(c - 4) * 3.0f, 0.5f, 0});
        auto& body = car.add<MeshRenderer>();
        body.mesh = carBody;
        body.materialValues.color = {0.9f, 0.1f * static_cast<float>(c), 0.1f, 1};
        car.add<BlobShadow>();
        auto& skid = car.addChild("Skid").add<TrailRenderer>();
        skid.alignment = TrailAlignment::Flat;
        skid.time = 3;
        // The offset of -0.5 cancels the car's own height of 0.5, which puts the trail at height
        // 0, to the side of the car's centre line and behind its middle.
        skid.transform().setLocalPosition({0.8f, -0.5f, -1.5f});
        ++out.meshes;
    }
    auto& dust = scene.create("Dust").add<ParticleSystem>();
    dust.looping = true;
    dust.rateOverTime = 40;
    dust.maxParticles = 150;
    dust.transform().setPosition({0, 1, 15});
    dust.Play();

    auto& p1 = scene.create("Cam_P1").add<Camera>();
    // The two viewports are shifted half a height in opposite directions, so the cameras split the
    // screen into an upper and a lower half.
    p1.setViewport(0, 0.5f, 1, 1);
    p1.transform().setPosition({0, 6, -12});
    p1.transform().lookAt({0, 0, 20});
    auto& p2 = scene.create("Cam_P2").add<Camera>();
    p2.setViewport(0, -0.5f, 1, 1);
    p2.transform().setPosition({6, 4, -10});
    p2.transform().lookAt({6, 0, 30});

    // Only the quads are cleared; objects already in the engine's scene stay, so a second call on
    // the same engine would add a second set.
    drawList.quads.clear();
    auto glyphs = std::make_shared<ui::UiImage>();
    glyphs->width = 64;
    glyphs->height = 64;
    glyphs->channels = 1;
    glyphs->pixels.assign(64 * 64, 200);
    for (int i = 0; i < 60; ++i) {
        ui::UiQuad q;
        // Three rows of 20 quads; each is 24 wide on a pitch of 30, which leaves a gap of 6.
        const float x = 20.0f + static_cast<float>(i % 20) * 30.0f, y = 20.0f + static_cast<float>(i / 20) * 30.0f;
        q.rect = {x, y, x + 24, y + 24};
        q.color = {1, 1, 1, 0.8f};
        // Textured and plain quads alternate, so neighbours among these 60 never use the same
        // texture setting.
        if (i % 2 == 0) q.texture.image = glyphs;
        drawList.quads.push_back(q);
    }
    ui::UiQuad divider;
    // A bar 4 pixels high around y = 360, the middle of a 720 pixel high screen, over the seam
    // between the two cameras.
    divider.rect = {0, 358, 1280, 362};
    drawList.quads.push_back(divider);
    return out;
}

// Looks the cars up by tag on each call, so that lookup is part of the frame time in the
// benchmarks that call this inside their loop.
void moveCars(Engine& engine, float step) {
    for (const auto& car : engine.scene().findAllWithTag("Car"))
        if (car) car->transform().translate({0, 0, step}, Space::World);
}

}  // namespace tarmac::render::bench
