/*
 * Checks how fingers and the mouse become one list of pointers, each with a phase per frame. A
 * test scripts touches or mouse moves, runs a frame and reads the result as `touches()` (fingers
 * only), `pointers()` (the mouse as well) or the single combined pointer behind `pointerDown()`,
 * `pointerHeld()`, `pointerUp()` and `pointerPosition()`. Phases and deltas are relative to the
 * frame before, so the frames of a test build on each other.
 */
#include <gtest/gtest.h>

#include "input_fixture.hpp"

namespace tarmac {
namespace {

using InputPointer = testing::InputFixture;

// The result points into the caller's span and lasts only as long as the list behind it; null
// means that no pointer has the id.
const Pointer* findPointer(std::span<const Pointer> pointers, int id) {
    for (const auto& p : pointers)
        if (p.id == id) return &p;
    return nullptr;
}

TEST_F(InputPointer, TouchGoesThroughBeganMovedStationaryEnded) {
    struct Step {
        std::function<void(ScriptedInput&)> act;
        PointerPhase phase;
        Vec2 position;
        Vec2 delta;
    };
    // One row is one frame. The delta is the move since the frame before: from (10, 20) to (15,
    // 18) gives (5, -2), and a frame without a script gives Stationary with zero delta.
    const Step steps[] = {
        {[](ScriptedInput& s) {
             s.touchDown(3, {10, 20});
         },
         PointerPhase::Began,
         {10, 20},
         {0, 0}},
        {[](ScriptedInput& s) {
             s.touchMove(3, {15, 18});
         },
         PointerPhase::Moved,
         {15, 18},
         {5, -2}},
        {[](ScriptedInput&) {}, PointerPhase::Stationary, {15, 18}, {0, 0}},
        {[](ScriptedInput& s) { s.touchUp(3); }, PointerPhase::Ended, {15, 18}, {0, 0}},
    };
    int frame = 0;
    for (const auto& step : steps) {
        ++frame;
        step.act(scripted());
        engine.frame();
        // Asserted because the next line indexes the list. The size is 1 in the Ended row too: a
        // lifted finger is listed for one more frame.
        ASSERT_EQ(input().touches().size(), 1u) << "frame " << frame;
        const Pointer& t = input().touches()[0];
        EXPECT_EQ(t.id, 3);
        EXPECT_EQ(t.phase, step.phase) << "frame " << frame;
        EXPECT_EQ(t.position, step.position) << "frame " << frame;
        EXPECT_EQ(t.delta, step.delta) << "frame " << frame;
    }
    engine.frame();
    EXPECT_TRUE(input().touches().empty());
}

TEST_F(InputPointer, QuickTapShowsBeganThenEnded) {
    // Down and up both come before the first poll, yet Began is not lost: Ended waits for the
    // second frame, in which the pointer is up and no longer held.
    scripted().touchTap(0, {50, 60});
    engine.frame();
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), Vec2(50, 60));
    engine.frame();
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].phase, PointerPhase::Ended);
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(InputPointer, PointerDownAndUpFollowTheFirstAndLastFinger) {
    scripted().touchDown(0, {1, 1});
    engine.frame();
    EXPECT_TRUE(input().pointerDown());
    scripted().touchDown(1, {2, 2});
    engine.frame();
    EXPECT_FALSE(input().pointerDown()) << "a second finger is not a new press";
    EXPECT_EQ(input().touches().size(), 2u);
    EXPECT_EQ(input().pointerPosition(), Vec2(1, 1)) << "the first finger leads";
    scripted().touchUp(0);
    engine.frame();
    // Finger 0 is Ended in the list, but the combined pointer goes up only with the last finger,
    // and finger 1 is still down.
    EXPECT_FALSE(input().pointerUp());
    EXPECT_TRUE(input().pointerHeld());
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(findPointer(input().touches(), 0), nullptr);
    EXPECT_EQ(findPointer(input().touches(), 0)->phase, PointerPhase::Ended);
    scripted().touchUp(1);
    engine.frame();
    EXPECT_TRUE(input().pointerUp());
}

TEST_F(InputPointer, MouseFeedsTheSamePointerPath) {
    scripted().moveMouse({100, 200});
    engine.frame();
    ASSERT_TRUE(input().mousePresent());
    ASSERT_EQ(input().pointers().size(), 1u);
    EXPECT_EQ(input().pointers()[0].id, kMousePointerId);
    // With no button down the mouse is listed but hovers, so it neither holds the pointer nor
    // counts as a touch.
    EXPECT_EQ(input().pointers()[0].phase, PointerPhase::Hover);
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_TRUE(input().touches().empty());

    scripted().press(KeyCode::Mouse0);
    engine.frame();
    EXPECT_EQ(input().pointers()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_EQ(input().pointerPosition(), Vec2(100, 200));

    scripted().moveMouse({110, 190});
    engine.frame();
    EXPECT_EQ(input().pointers()[0].phase, PointerPhase::Moved);
    // From (100, 200) to (110, 190) in one frame. Moved during a press keeps the pointer held
    // without a second down.
    EXPECT_EQ(input().pointers()[0].delta, Vec2(10, -10));
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FALSE(input().pointerDown());

    scripted().release(KeyCode::Mouse0);
    engine.frame();
    EXPECT_EQ(input().pointers()[0].phase, PointerPhase::Ended);
    EXPECT_TRUE(input().pointerUp());
}

TEST_F(InputPointer, ClickIsOneFrameOfLeftButton) {
    scripted().click({5, 6});
    engine.frame();
    EXPECT_TRUE(input().pointerDown());
    EXPECT_EQ(input().mousePosition(), Vec2(5, 6));
    // Nothing more is scripted: the click brings its own release, which shows one frame after the
    // press.
    engine.frame();
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(InputPointer, TouchesFollowTheMouseInThePointerList) {
    scripted().moveMouse({1, 1});
    scripted().touchDown(7, {30, 40});
    engine.frame();
    ASSERT_EQ(input().pointers().size(), 2u);
    // List order is not order of lead: the mouse stands first, yet the combined position below
    // comes from the finger.
    EXPECT_EQ(input().pointers()[0].id, kMousePointerId);
    EXPECT_EQ(input().pointers()[1].id, 7);
    ASSERT_EQ(input().touches().size(), 1u);
    EXPECT_EQ(input().touches()[0].id, 7);
    EXPECT_EQ(input().pointerPosition(), Vec2(30, 40)) << "a finger leads over the mouse";
}

TEST_F(InputPointer, ResetHidesThePointerPressForTheFrame) {
    scripted().click({5, 6});
    engine.frame();
    // Despite its name the reset covers the pointer as well as the axes, so the click is hidden in
    // the very frame in which it went down.
    input().resetInputAxes();
    EXPECT_FALSE(input().pointerDown());
    EXPECT_FALSE(input().pointerHeld());
}

}  // namespace
}  // namespace tarmac
