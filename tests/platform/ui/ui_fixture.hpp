#pragma once
// A headless engine with the input service (one scripted device), a draw list of 1280x720
// and the interface system, plus builders for small interface trees. Canvases are built at
// one pixel per unit unless asked otherwise, so expected rectangles read in screen pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/ui.hpp"

namespace tarmac::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;

class UiFixture : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    Input& input = engine.provide(std::make_unique<Input>());
    ScriptedInput& scripted = input.addDevice(std::make_unique<ScriptedInput>());
    ui::DrawList& drawList = engine.provide(std::make_unique<ui::DrawList>());
    ui::UiSystem& uiSystem = engine.provide(std::make_unique<ui::UiSystem>());

    UiFixture() {
        drawList.screenWidth = kScreenWidth;
        drawList.screenHeight = kScreenHeight;
    }

    Scene& scene() { return engine.scene(); }

    SceneObject& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = scene().create(name);
        auto& c = o.add<ui::Canvas>();
        c.uiScaleMode = ui::ScaleMode::ConstantPixelSize;
        c.sortingOrder = sortingOrder;
        o.add<ui::RectTransform>();
        return o;
    }

    // An element whose anchors and pivot default to the parent's top left corner, so that
    // `position` is (x, -y) of its top left corner from the parent's top left.
    SceneObject& makeElement(SceneObject& parent, const std::string& name, Vec2 topLeft, Vec2 size) {
        SceneObject& o = parent.addChild(name);
        auto& rt = o.add<ui::RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.anchoredPosition = {topLeft.x, -topLeft.y};
        rt.sizeDelta = size;
        return o;
    }

    ui::Button& makeButton(SceneObject& parent, const std::string& name, Vec2 topLeft, Vec2 size = {100, 40}) {
        SceneObject& o = makeElement(parent, name, topLeft, size);
        o.add<ui::Image>();
        return o.add<ui::Button>();
    }

    ui::EventSystem& makeEventSystem() {
        SceneObject& o = scene().create("EventSystem");
        auto& es = o.add<ui::EventSystem>();
        o.add<ui::StandaloneInputModule>();
        return es;
    }

    // The input service counts from the bottom left, y up.
    static Vec2 toInput(Vec2 screen) { return {screen.x, static_cast<float>(kScreenHeight) - screen.y}; }

    // Presses and releases the left mouse button at a screen point (two frames).
    void clickAt(Vec2 screen) {
        scripted.click(toInput(screen));
        engine.frame();
        engine.frame();
    }

    void tapKey(KeyCode key) {
        scripted.tap(key);
        engine.frame();
    }
};

inline void expectRect(const ui::UiRect& r, float x0, float y0, float x1, float y1, float tolerance = 0.01f) {
    EXPECT_NEAR(r.x0, x0, tolerance);
    EXPECT_NEAR(r.y0, y0, tolerance);
    EXPECT_NEAR(r.x1, x1, tolerance);
    EXPECT_NEAR(r.y1, y1, tolerance);
}

}  // namespace tarmac::testing
