// A bound input name keeps reading what the input layer reads by that name while the layer's
// axis definitions are added and removed under it.
#include "vehicle/input_binding.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace tarmac {
namespace {

class InputBindingTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 0.1, .seed = 1, .logToStderr = false}};
    Input& input = engine.provide(std::make_unique<Input>());
    ScriptedInput& scripted = input.addDevice(std::make_unique<ScriptedInput>());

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
    scripted.press(KeyCode::UpArrow);
    scripted.press(KeyCode::W);
    engine.frame();
    ASSERT_GT(input.axis("Vertical"), 0.0f);
    EXPECT_EQ(vertical.axis(input, "Vertical"), input.axis("Vertical"));
    EXPECT_EQ(throttle.axis(input, "Throttle"), 0.0f);  // not defined yet

    // A new axis is found by a binding that read its name before.
    input.defineAxis(keyAxis("Throttle", KeyCode::W));
    engine.frame();
    EXPECT_GT(input.axis("Throttle"), 0.0f);
    EXPECT_EQ(throttle.axis(input, "Throttle"), input.axis("Throttle"));

    // Removing the axes defined before "Vertical" moves its definitions: the binding follows.
    input.removeAxis("Horizontal");
    engine.frame();
    EXPECT_EQ(vertical.axis(input, "Vertical"), input.axis("Vertical"));
    EXPECT_GT(vertical.axis(input, "Vertical"), 0.0f);

    input.removeAxis("Throttle");
    engine.frame();
    EXPECT_EQ(throttle.axis(input, "Throttle"), 0.0f);
}

TEST_F(InputBindingTest, AVirtualAxisDefinedLaterTakesOverAKeyName) {
    InputBinding binding;
    scripted.press(KeyCode::Space);
    engine.frame();
    EXPECT_EQ(binding.axis(input, "Space"), 1.0f);  // the key itself
    input.defineAxis(keyAxis("Space", KeyCode::Q));  // a virtual axis of that name wins
    engine.frame();
    EXPECT_EQ(binding.axis(input, "Space"), 0.0f);
    EXPECT_EQ(binding.button(input, "Space"), false);
}

}  // namespace
}  // namespace tarmac
