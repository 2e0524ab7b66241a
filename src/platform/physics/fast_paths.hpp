#pragma once
// The physics world's fast paths (platform/physics/fast): our own code standing in for one step
// of Bullet's, each checked against that step by its tests. Without them the world runs on
// stock Bullet alone. A world has them all unless it is given other settings; the environment
// turns them off for a whole run (PhysicsWorld::install reads it):
//
//   TARMAC_PHYSICS_FAST=0                              all of them off: stock Bullet
//   TARMAC_PHYSICS_FAST_OFF=ray_index,triangle_grid    the named ones off
//
// The triangle grid serves the ray index: it does nothing while the ray index is off.
#include <array>
#include <string>
#include <string_view>

namespace tarmac {

class Log;

struct PhysicsFastPaths {
    bool rayIndex = true;          // ray_index: our own ray cast instead of Bullet's rayTest
    bool triangleGrid = true;      // triangle_grid: static meshes' triangles in ground-plane columns
    bool looseBoxes = true;        // loose_boxes: loose broadphase boxes for moving bodies
    bool triangleContacts = true;  // triangle_contacts: exact capsule- and box-triangle contacts
    bool compoundMesh = true;      // compound_mesh: a compound against a mesh in one pass

    bool operator==(const PhysicsFastPaths&) const = default;

    static PhysicsFastPaths allOn() { return {}; }
    static PhysicsFastPaths allOff();

    // All on, less those the two variables' values turn off (either may be null). Names
    // that are not paths are put in `unknown`, comma-separated.
    static PhysicsFastPaths parse(const char* fast, const char* off, std::string* unknown = nullptr);
    // The same from the process's environment; unknown names are logged as a warning.
    static PhysicsFastPaths fromEnvironment(Log& log);

    // The names of the paths that are off, comma-separated; "" when all are on.
    std::string offNames() const;

    struct Switch {
        std::string_view name;
        bool PhysicsFastPaths::*flag;
    };
    static const std::array<Switch, 5>& switches();
};

}  // namespace tarmac
