#pragma once
// The input service alone, fed by one scripted device, at ten frames a second.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace tarmac::testing {

class InputFixture : public ::testing::Test, public test::World {
protected:
    InputFixture()
        : World({.step = 0.1,
                 .seed = 1,
                 .store = test::StoreIn::Nowhere,
                 .physics = false,
                 .audio = false,
                 .ui = false}) {}
};

}  // namespace tarmac::testing
