#pragma once
// A headless scene for the input layer's tests: an engine with a fresh settings store, the
// input service with one scripted device, the interface system on a 1280x720 screen, and
// builders for the scene objects the polling and the touch controls talk to (the event
// system, a page manager of 16 pages, the pause broadcaster, a car, buttons).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/menu_manager.hpp"
#include "platform/core/core.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "platform/ui/ui.hpp"
#include "race/pause_manager.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;
inline constexpr int kPageCount = 16;
inline constexpr int kRaceViewPage = 5;

class InputWorld : public ::testing::Test {
protected:
    TempDir dir;
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 5, .logToStderr = false}};
    SettingsStore& store = engine.provide(SettingsStore::open(dir / "settings.db", engine.log()));
    Input& input = engine.provide(std::make_unique<Input>());
    ScriptedInput& device = input.addDevice(std::make_unique<ScriptedInput>());
    ui::DrawList& drawList = engine.provide(std::make_unique<ui::DrawList>());
    ui::UiSystem& uiSystem = engine.provide(std::make_unique<ui::UiSystem>());

    InputWorld() {
        drawList.screenWidth = kScreenWidth;
        drawList.screenHeight = kScreenHeight;
    }

    Scene& scene() { return engine.scene(); }

    void setMode(std::string_view mode) { store.setString(keys::WhichGameMode, mode); }

    ui::EventSystem& makeEventSystem() {
        SceneObject& o = scene().create("EventSystem");
        auto& events = o.add<ui::EventSystem>();
        o.add<ui::StandaloneInputModule>();
        return events;
    }

    SceneObject& makeCanvas(const std::string& name) {
        SceneObject& o = scene().create(name);
        auto& canvas = o.add<ui::Canvas>();
        canvas.uiScaleMode = ui::ScaleMode::ConstantPixelSize;
        o.add<ui::RectTransform>();
        return o;
    }

    // An element placed by its top left corner, in screen pixels from the top left.
    SceneObject& makeElement(SceneObject& parent, const std::string& name, Vec2 topLeft = {0, 0},
                             Vec2 size = {100, 40}) {
        SceneObject& o = parent.addChild(name);
        auto& rt = o.add<ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {topLeft.x, -topLeft.y};
        rt.sizeDelta = size;
        return o;
    }

    ui::Button& makeButton(SceneObject& parent, const std::string& name, Vec2 topLeft = {0, 0},
                           Vec2 size = {100, 40}) {
        SceneObject& o = makeElement(parent, name, topLeft, size);
        o.add<ui::Image>();
        return o.add<ui::Button>();
    }

    // "Canvas_MainMenu" with pages 0 .. 15; the race view (page 5) is on show. The pause pages
    // hold the buttons the pause opening selects.
    Menu_Manager& makePages() {
        SceneObject& canvas = makeCanvas("Canvas_MainMenu");
        canvas.setActive(false);  // the page manager starts once its pages exist
        auto& pages = canvas.add<Menu_Manager>();
        for (int i = 0; i < kPageCount; ++i) {
            SceneObject& page = makeElement(canvas, "Page" + std::to_string(i), {0, 0}, {1280, 720});
            pages.List_GroupCanvas.push_back(&page.add<ui::CanvasGroup>());
            if (i == 0) makeButton(page, "btn_Sound");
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

    // The input service counts from the bottom left, y up; the interface from the top left.
    static Vec2 toInput(Vec2 screen) { return {screen.x, static_cast<float>(kScreenHeight) - screen.y}; }

    // A key held for one frame, then a frame with it up (so that a next tap is a new press).
    void tap(std::string_view keyName) {
        device.tap(keyName);
        engine.frame();
        engine.frame();
    }
};

}  // namespace tarmac::test
