// The fast paths' switches: what the two environment variables turn off, and that a world has
// exactly the paths it is given.
#include <cstdlib>
#include <string>
#include <vector>

#include "physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

// Checks the switches from text to a live world. The first test hands plain strings to parse, so
// its rows do not depend on the process environment; the second takes each switch through its name
// and its flag. The last two compare a scene's fastPaths() with what the real environment parses
// to, then with explicitly given sets.
TEST(PhysicsFastPathsTest, TheVariablesTurnPathsOff) {
    struct Row {
        const char* fast;
        const char* off;
        std::string offNames;  // what is off afterwards
        std::string unknown;
    };
    // A first value of "0" or "off" outranks the list, while "yes" is reported as unknown and the
    // list still applies. In " triangle_grid , compound_mesh," the spaces and the empty last entry
    // are dropped.
    const std::vector<Row> rows = {
        {nullptr, nullptr, "", ""},
        {"1", nullptr, "", ""},
        {"0", nullptr, "ray_index,triangle_grid,triangle_contacts,compound_mesh", ""},
        {"off", "ray_index", "ray_index,triangle_grid,triangle_contacts,compound_mesh", ""},
        {nullptr, "ray_index", "ray_index", ""},
        {nullptr, " triangle_grid , compound_mesh,", "triangle_grid,compound_mesh", ""},
        {"", "triangle_contacts,raycast,,gird,loose_boxes", "triangle_contacts", "raycast,gird,loose_boxes"},
        {"yes", "compound_mesh", "compound_mesh", "TARMAC_PHYSICS_FAST=yes"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.fast ? r.fast : "(unset)") + " / " + (r.off ? r.off : "(unset)"));
        // Starts non-empty so that rows expecting "" prove parse overwrites it.
        std::string unknown = "left over";
        const PhysicsFastPaths paths = PhysicsFastPaths::parse(r.fast, r.off, &unknown);
        EXPECT_EQ(paths.offNames(), r.offNames);
        EXPECT_EQ(unknown, r.unknown);
    }
}

TEST(PhysicsFastPathsTest, EverySwitchHasItsOwnNameAndFlag) {
    const auto& switches = PhysicsFastPaths::switches();
    for (const auto& s : switches) {
        SCOPED_TRACE(std::string(s.name));
        PhysicsFastPaths paths;
        // Were two switches to share this flag, offNames() would give both names and the next
        // check would fail.
        paths.*s.flag = false;
        EXPECT_EQ(paths.offNames(), s.name);
        EXPECT_EQ(PhysicsFastPaths::parse(nullptr, std::string(s.name).c_str()), paths);
    }
}

TEST(PhysicsFastPathsTest, AWorldFromTheEnvironmentHasAllPathsUnlessTurnedOff) {
    // The test runs as it is and with TARMAC_PHYSICS_FAST=0: the world follows either way.
    const char* fast = std::getenv("TARMAC_PHYSICS_FAST");
    const char* off = std::getenv("TARMAC_PHYSICS_FAST_OFF");
    PhysicsScene world;
    EXPECT_EQ(world.physics.fastPaths(), PhysicsFastPaths::parse(fast, off));
}

TEST(PhysicsFastPathsTest, AWorldHasThePathsItIsGiven) {
    for (const PhysicsFastPaths& paths : {PhysicsFastPaths::allOn(), PhysicsFastPaths::allOff()}) {
        // Running both sets shows that the argument decides, whichever way the environment is set.
        PhysicsScene world(paths);
        EXPECT_EQ(world.physics.fastPaths(), paths);
    }
}

}  // namespace
}  // namespace tarmac::physics_test
