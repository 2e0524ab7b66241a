#pragma once
// The input layer's tests' world (a settings store in a fresh directory, the input service
// with one scripted device, the interface system on a 1280x720 screen, 50 frames a second),
// and builders for the scene objects the polling and the touch controls talk to (a page
// manager of 16 pages, the pause broadcaster, a car).
#include <gtest/gtest.h>

#include <string>

#include "frontend/menu_manager.hpp"
#include "race/pause_manager.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
inline constexpr int kPageCount = 16;
inline constexpr int kRaceViewPage = 5;

class InputWorld : public ::testing::Test, public World {
protected:
    InputWorld()
        : World({.step = 0.02,
                 .seed = 5,
                 .store = StoreIn::TempDir,
                 .physics = false,
                 .audio = false,
                 .screenWidth = kScreenWidth,
                 .screenHeight = kScreenHeight}) {}

    void setMode(std::string_view mode) { store().setString(keys::WhichGameMode, mode); }

    // "Canvas_MainMenu" with pages 0 .. 15; the race view (page 5) is on show. The pause pages
    // hold the buttons the pause opening selects.
    Menu_Manager& makePages() {
        SceneObject& canvas = makeCanvas("Canvas_MainMenu");
        canvas.setActive(false);  // the page manager starts once its pages exist
        auto& pages = canvas.add<Menu_Manager>();
        for (int i = 0; i < kPageCount; ++i) {
            SceneObject& page = makeElement(canvas, "Page" + std::to_string(i), {0, 0}, {1280, 720});
            pages.List_GroupCanvas.push_back(&page.add<ui::CanvasGroup>());
            if (i == 0) {
                makeButton(page, "btn_Resume").object().setTag("btn_Pause");
                makeButton(page, "btn_Sound", {0, 50});
            }
            if (i == 15) makeButton(page, "btn_ResumeOnline");
            page.setActive(i == kRaceViewPage);
        }
        canvas.setActive(true);
        return pages;
    }

    PauseManager& makePauseManager() { return scene().create("PauseManager").add<PauseManager>(); }

    // A car as the pause and the touch controls see it: tagged "Car", no body (nothing to drive).
    CarController& makeCar(int playerNumber = 1) {
        SceneObject& o = scene().create("Car" + std::to_string(playerNumber));
        o.setTag("Car");
        auto& car = o.add<CarController>();
        car.playerNumber = playerNumber;
        car.b_InitInputWhenGameStart = false;
        return car;
    }

    // A key held for one frame, then a frame with it up (so that a next tap is a new press).
    void tap(std::string_view keyName) {
        scripted().tap(keyName);
        engine.frame();
        engine.frame();
    }
};

}  // namespace tarmac::test
