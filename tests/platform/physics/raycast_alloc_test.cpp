// The ray cast is on the hot path of every car: it must not allocate. This executable counts
// every allocation made through the global operator new (support/alloc_counter).
#include "physics_fixture.hpp"
#include "support/alloc_counter.hpp"


namespace tarmac::physics_test {
namespace {

TEST_F(PhysicsTest, RaycastsAndStepsOfAWarmWorldAllocateNothing) {
    meshGround("Ground", 100);
    SceneObject& car = object("Car", {0, 1, 0});
    box("Hull", Vec3(0), {1, 0.5f, 2}, false, &car);
    box("Roof", {0, 0.5f, 0}, {0.8f, 0.3f, 1}, true, &car);
    body(car);
    frames(50);  // settle, so that Bullet's pools and our lists have grown
    const long before = test::allocationCount();
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
        if (physics.raycast({0.1f * i - 5, 3, 0.3f}, {0, -1, 0}, 10, LayerMask::all())) ++hits;
        if (physics.raycast({0.1f * i - 5, 3, 0.3f}, {0, -1, 0}, 10, LayerMask::all(), true)) ++hits;
    }
    EXPECT_EQ(test::allocationCount() - before, 0);
    EXPECT_EQ(hits, 200);
    const long beforeSteps = test::allocationCount();
    frames(20);
    EXPECT_EQ(test::allocationCount() - beforeSteps, 0) << "a resting world steps without allocating";
}

}  // namespace
}  // namespace tarmac::physics_test
