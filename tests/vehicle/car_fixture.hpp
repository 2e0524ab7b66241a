#pragma once
// The vehicle tests' fixture: the test world of test_car.hpp with its settings store in a
// fresh temporary directory.
#include <gtest/gtest.h>

#include "platform/settings/temp_dir.hpp"
#include "test_car.hpp"

namespace tarmac::vehicle_test {

// Holds the directory so that it exists before the world opens its store in it.
struct StoreDirectory {
    test::TempDir dir;
    std::filesystem::path file = dir / "settings.db";
};

class CarTest : public ::testing::Test, protected StoreDirectory, public TestWorld {
protected:
    CarTest() : TestWorld(&file) {}
};

}  // namespace tarmac::vehicle_test
