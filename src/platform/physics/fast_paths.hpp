#pragma once
// The physics world's fast paths (platform/physics/fast): our own code standing in for one step
// of Bullet's, each checked against that step by its tests. Without them the world runs on
// stock Bullet alone. A world has them all unless it is given other settings; the environment
// turns them off for a whole run (PhysicsWorld::install reads it):
//
//   TARMAC_PHYSICS_FAST=0                              all of them off: stock Bullet
//   TARMAC_PHYSICS_FAST_OFF=ray_index,compound_mesh    the named ones off
//
// The triangle grid serves the ray index: it does nothing while the ray index is off. Each path's
// header in fast/ says what it stands in for and how its tests check it against Bullet. Only
// compound_mesh gives Bullet's results bit for bit; with any other path off a race's board
// differs (the hits and contacts agree to Bullet's own tolerances, then the race moves apart).
//
//   name               stands in for                                      file in fast/
//   ray_index          btCollisionWorld::rayTest                          ray_index.hpp
//   triangle_grid      a mesh's tree walk and triangle test in a ray      triangle_grid.hpp
//   triangle_contacts  the general solver, capsule or box on a triangle   triangle_contacts.hpp
//   compound_mesh      btCompoundCollisionAlgorithm against a mesh        compound_mesh.hpp
#include <array>
#include <string>
#include <string_view>

namespace tarmac {

class Log;

struct PhysicsFastPaths {
    bool rayIndex = true;          // ray_index: our own ray cast instead of Bullet's rayTest
    bool triangleGrid = true;      // triangle_grid: static meshes' triangles in ground-plane columns
    bool triangleContacts = true;  // triangle_contacts: exact capsule- and box-triangle contacts
    bool compoundMesh = true;      // compound_mesh: a compound against a mesh in one pass

    bool operator==(const PhysicsFastPaths&) const = default;

    static PhysicsFastPaths allOn() { return {}; }
    static PhysicsFastPaths allOff();

    // All on, less those the two variables' values turn off (either may be null). What is not
    // understood (a name that is no path, a value of TARMAC_PHYSICS_FAST that is neither 0 nor
    // 1) is put in `unknown`, comma-separated.
    static PhysicsFastPaths parse(const char* fast, const char* off, std::string* unknown = nullptr);
    // The same from the process's environment; unknown names are logged as a warning.
    static PhysicsFastPaths fromEnvironment(Log& log);

    // The names of the paths that are off, comma-separated; "" when all are on.
    std::string offNames() const;

    struct Switch {
        std::string_view name;
        bool PhysicsFastPaths::*flag;
    };
    static const std::array<Switch, 4>& switches();
};

}  // namespace tarmac
