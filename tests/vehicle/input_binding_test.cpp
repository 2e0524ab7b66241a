// A bound input name keeps reading what the input layer reads by that name while the layer's
// axis definitions are added and removed under it.
#include "vehicle/input_binding.hpp"

#include <gtest/gtest.h>

#include "support/world.hpp"

namespace tarmac {
namespace {

class InputBindingTest : public ::testing::Test, public test::World {
protected:
    InputBindingTest()
        : World({.step = 0.1,
                 .seed = 1,
                 .store = test::StoreIn::Nowhere,
                 .physics = false,
                 .audio = false,
                 .ui = false}) {}

    static VirtualAxis keyAxis(const char* name, KeyCode positive) {
        VirtualAxis a;
        a.name = name;
        a.positiveKey = positive;
        return a;
    }
};

TEST_F(InputBindingTest, ReadsTheSameAsTheInputLayerAsAxesComeAndGo) {
    InputBinding vertical;
    InputBinding throttle;
    scripted().press(KeyCode::UpArrow);
    scripted().press(KeyCode::W);
    engine.frame();
    ASSERT_GT(input().axis("Vertical"), 0.0f);
    EXPECT_EQ(vertical.axis(input(), "Vertical"), input().axis("Vertical"));
    EXPECT_EQ(throttle.axis(input(), "Throttle"), 0.0f);  // not defined yet

    // A new axis is found by a binding that read its name before.
    input().defineAxis(keyAxis("Throttle", KeyCode::W));
    engine.frame();
    EXPECT_GT(input().axis("Throttle"), 0.0f);
    EXPECT_EQ(throttle.axis(input(), "Throttle"), input().axis("Throttle"));

    // Removing the axes defined before "Vertical" moves its definitions: the binding follows.
    input().removeAxis("Horizontal");
    engine.frame();
    EXPECT_EQ(vertical.axis(input(), "Vertical"), input().axis("Vertical"));
    EXPECT_GT(vertical.axis(input(), "Vertical"), 0.0f);

    input().removeAxis("Throttle");
    engine.frame();
    EXPECT_EQ(throttle.axis(input(), "Throttle"), 0.0f);
}

TEST_F(InputBindingTest, AVirtualAxisDefinedLaterTakesOverAKeyName) {
    InputBinding binding;
    scripted().press(KeyCode::Space);
    engine.frame();
    EXPECT_EQ(binding.axis(input(), "Space"), 1.0f);   // the key itself
    input().defineAxis(keyAxis("Space", KeyCode::Q));  // a virtual axis of that name wins
    engine.frame();
    EXPECT_EQ(binding.axis(input(), "Space"), 0.0f);
    EXPECT_EQ(binding.button(input(), "Space"), false);
}

}  // namespace
}  // namespace tarmac
