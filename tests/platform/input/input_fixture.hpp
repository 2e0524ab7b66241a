#pragma once
// An engine with an input service fed by one scripted device.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/scripted_input.hpp"

namespace tarmac::testing {

class InputFixture : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 0.1, .seed = 1, .logToStderr = false}};
    Input& input = engine.provide(std::make_unique<Input>());
    ScriptedInput& scripted = input.addDevice(std::make_unique<ScriptedInput>());
};

}  // namespace tarmac::testing
