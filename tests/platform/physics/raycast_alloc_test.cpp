// The ray cast is on the hot path of every car: it must not allocate. This executable counts
// every allocation made through the global operator new.
#include <cstdlib>
#include <new>

#include "physics_fixture.hpp"

namespace {
thread_local long allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarmac::physics_test {
namespace {

TEST_F(PhysicsTest, RaycastsAndStepsOfAWarmWorldAllocateNothing) {
    meshGround("Ground", 100);
    SceneObject& car = object("Car", {0, 1, 0});
    box("Hull", Vec3(0), {1, 0.5f, 2}, false, &car);
    box("Roof", {0, 0.5f, 0}, {0.8f, 0.3f, 1}, true, &car);
    body(car);
    frames(50);  // settle, so that Bullet's pools and our lists have grown
    const long before = allocations;
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        if (physics.raycast({0.1f * i - 5, 3, 0.3f}, {0, -1, 0}, 10, LayerMask::all())) ++hits;
        if (physics.raycast({0.1f * i - 5, 3, 0.3f}, {0, -1, 0}, 10, LayerMask::all(), true)) ++hits;
    }
    EXPECT_EQ(allocations - before, 0);
    EXPECT_EQ(hits, 200);
    const long beforeSteps = allocations;
    frames(20);
    EXPECT_EQ(allocations - beforeSteps, 0) << "a resting world steps without allocating";
}

}  // namespace
}  // namespace tarmac::physics_test
