#pragma once
// The interface tests' world: the input service (one scripted device), a draw list of
// 1280x720 and the interface system, at 60 frames a second. The world's builders make small
// interface trees at one pixel per unit, so expected rectangles read in screen pixels.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace tarmac::testing {

inline constexpr int kScreenWidth = 1280;
inline constexpr int kScreenHeight = 720;

class UiFixture : public ::testing::Test, public test::World {
protected:
    UiFixture()
        : World({.step = 1.0 / 60.0,
                 .seed = 1,
                 .store = test::StoreIn::Nowhere,
                 .physics = false,
                 .audio = false,
                 .screenWidth = kScreenWidth,
                 .screenHeight = kScreenHeight}) {}

    // Presses and releases the left mouse button at a screen point (two frames).
    void clickAt(Vec2 screen) {
        scripted().click(toInput(screen));
        engine.frame();
        engine.frame();
    }

    void tapKey(KeyCode key) {
        scripted().tap(key);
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
