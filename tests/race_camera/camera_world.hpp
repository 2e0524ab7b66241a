#pragma once
// A headless race with both players' cameras: the race session fixture's track and cars
// (each car with a camTarget above it and a weightless rigid body that no drive step
// touches), the two follow cameras
// tagged "CarCamera" (player 2's inactive, on the right half as a scene would have it), the
// divider halves, player 2's second position element and the speed read-outs.
#include <vector>

#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/frame_plan.hpp"
#include "platform/ui/rect_transform.hpp"
#include "race/cam_follow.hpp"
#include "race/kmh.hpp"
#include "race/race_world.hpp"

namespace tarmac::test {

struct CameraSceneSpec {
    int players = 1;
    bool splitScreenVertical = true;
    bool dividersActiveAtStart = true;
};

class CameraWorld : public RaceWorld {
public:
    Cam_Follow* camP1 = nullptr;
    Cam_Follow* camP2 = nullptr;
    SceneObject* divider1 = nullptr;
    SceneObject* divider2 = nullptr;
    ui::RectTransform* p2PositionPart2 = nullptr;
    KMH* kmh = nullptr;
    ui::Text* txtP1 = nullptr;
    ui::Text* txtP2 = nullptr;

    static constexpr Vec3 kCamTargetOffset{0, 1.2f, 0};

    // Builds the race and runs its first frame (the set-up and the camera layout).
    void buildRace(const CameraSceneSpec& setup) {
        carData({{"Red"}, {"Blue"}, {"Red"}, {"Blue"}});
        for (auto& item : inventory->inventoryItem)
            for (auto& car : item.Cars) {
                auto& aim = car->addChild("CamTarget");
                aim.transform().setLocalPosition(kCamTargetOffset);
                auto* controller = car->get<CarController>();
                controller->camTarget = &aim;
                // No drive step: a velocity the test gives the body stays as given.
                controller->b_UseSlidingSystem = true;
                car->add<Rigidbody>().setUseGravity(false);
            }
        storeChoices(keys::mode::Arcade, setup.players);

        Scene& scene = engine.scene();
        camP1 = &followCamera("Camera_P1");
        camP2 = &followCamera("Camera_P2");
        camP2->get<render::Camera>()->setViewport(0.5f, 0, 0.5f, 1);
        camP2->object().setActive(false);
        divider1 = &scene.create("LineSplitScreen_Part_01");
        divider2 = &scene.create("LineSplitScreen_Part_02");
        divider1->setActive(setup.dividersActiveAtStart);
        divider2->setActive(setup.dividersActiveAtStart);
        auto& hud = scene.create("Player2PositionPart2");
        p2PositionPart2 = &hud.add<ui::RectTransform>();
        p2PositionPart2->anchorMin = p2PositionPart2->anchorMax = {0.5f, 0.5f};
        hud.transform().setLocalPosition({30, 40, 0});

        Game_Manager& gm = buildTrack();
        gm.cam_P1 = camP1;
        gm.cam_P2 = camP2;
        gm.obj_LineSplitScreen_Part_01 = divider1;
        gm.obj_LineSplitScreen_Part_02 = divider2;
        gm.Player2PositionPart2 = &hud;
        gm.splitScreenVertical = setup.splitScreenVertical;

        auto& readout = scene.create("Canvas_KMH");
        kmh = &readout.add<KMH>();
        txtP1 = &readout.addChild("Txt_KMH_P1").add<ui::Text>();
        txtP2 = &readout.addChild("Txt_KMH_P2").add<ui::Text>();
        kmh->gManager = &gm;
        kmh->txtP1 = txtP1;
        kmh->txtP2 = txtP2;
        engine.frame();
    }

    // The screen rectangles drawn this frame at 1280 x 720, in drawing order.
    std::vector<render::PixelRect> screenPasses() {
        render::SceneContents contents;
        render::gatherScene(engine.scene(), contents);
        std::vector<render::CameraPass> passes;
        render::planCameras(contents.cameras, {1280, 720}, [](int) { return std::nullopt; }, passes);
        std::vector<render::PixelRect> out;
        for (const auto& p : passes) out.push_back(p.viewport);
        return out;
    }

private:
    Cam_Follow& followCamera(const std::string& name) {
        auto& o = engine.scene().create(name);
        o.setTag("CarCamera");
        o.add<render::Camera>();
        return o.add<Cam_Follow>();
    }
};

}  // namespace tarmac::test
