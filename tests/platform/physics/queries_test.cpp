// Ray casts, sphere casts and box overlaps, as game code uses them.
#include <algorithm>
#include <limits>

#include "physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

constexpr Vec3 kDown{0, -1, 0};

// One ray and the hit it must report; the direction need not have unit length, but the distance is
// in world units all the same.
struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    const char* expectObject;
    float expectDistance;
    Vec3 expectNormal;
};

class Raycast : public PhysicsTest {
protected:
    void SetUp() override {
        meshGround().setTag("Asphalt");
        // Spans x from 2 to 4 and y from 0 to 2, so it stands on the ground and hides it from a
        // ray coming down at x = 3.
        box("Crate", {3, 1, 0}, {2, 2, 2}).setTag("Wall");
        sphere("Ball", {-3, 2, 0}, 0.5f);
    }
};

TEST_F(Raycast, HitsTheNearestColliderWithDistancePointNormalAndTag) {
    const RayCase cases[] = {
        {"ground from above", {0.3f, 5, 0.7f}, kDown, "Ground", 5, {0, 1, 0}},
        {"ground from below faces the ray", {0.3f, -2, 0.7f}, {0, 1, 0}, "Ground", 2, {0, -1, 0}},
        {"box top before the ground", {3, 5, 0}, kDown, "Crate", 3, {0, 1, 0}},
        {"box side, unnormalised direction", {0, 1, 0}, {10, 0, 0}, "Crate", 2, {-1, 0, 0}},
        {"sphere top", {-3, 5, 0}, kDown, "Ball", 2.5f, {0, 1, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = physics.raycast(c.origin, c.direction, 20);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.expectObject);
        EXPECT_EQ(&hit->collider->object(), hit->object);
        EXPECT_NEAR(hit->distance, c.expectDistance, 1e-3f);
        // The direction is normalised before it is scaled: {10, 0, 0} from x = 0 must meet the
        // crate's face at x = 2 with distance 2, not 0.2.
        const Vec3 expectPoint = c.origin + glm::normalize(c.direction) * c.expectDistance;
        EXPECT_NEAR(glm::distance(hit->point, expectPoint), 0, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, c.expectNormal), 0, 1e-3f);
        // The scene has colliders but no rigid bodies, so a hit must leave this null.
        EXPECT_EQ(hit->rigidbody, nullptr);
    }
    EXPECT_EQ(physics.raycast({0.3f, 5, 0.7f}, kDown, 10)->tag(), "Asphalt");
    EXPECT_EQ(physics.raycast({3, 5, 0}, kDown, 10)->tag(), "Wall");
}

TEST_F(Raycast, MissesBeyondItsLengthAndWithoutDirection) {
    // The ground lies 5 below the origin, so the lengths 4.9 and 5.1 bracket the distance at which
    // the ray begins to hit.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, kDown, 4.9f));
    EXPECT_TRUE(physics.raycast({0, 5, 0}, kDown, 5.1f));
    // A zero vector has no direction to normalise; the query must answer with no hit.
    EXPECT_FALSE(physics.raycast({0, 5, 0}, Vec3(0), 10));
    EXPECT_FALSE(physics.raycast({0, 5, 0}, kDown, 0));
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, 1, 0}, 100));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(physics.raycast({nan, 5, 0}, kDown, 10)) << "from nowhere";
    EXPECT_FALSE(physics.raycast({0, inf, 0}, kDown, 10));
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {nan, -1, 0}, 10));
    // Infinity is refused as an origin coordinate above, yet is valid as a length.
    EXPECT_TRUE(physics.raycast({0, 5, 0}, kDown, inf)) << "an endless ray still finds the ground";
}

// The ray starts at x = 0.5 within Hull, which reaches from -1 to 1. Neither the start nor the way
// out through x = 1 counts as a hit, so the first one is Wall's face at 4.5, a distance of 4.
TEST_F(PhysicsTest, RayStartingInsideAColliderDoesNotHitIt) {
    box("Hull", Vec3(0), Vec3(2));
    box("Wall", {5, 0, 0}, Vec3(1));
    auto hit = physics.raycast({0.5f, 0, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

// Near stands in front of Far on the ray. A collider that the mask leaves out must neither be
// reported nor block the one behind it, so ~(1u << 3), every layer but 3, has to reach Far.
TEST_F(PhysicsTest, LayerMaskSkipsCollidersOnOtherLayers) {
    box("Near", {0, 0, 2}, Vec3(1), false, nullptr, 3);
    box("Far", {0, 0, 5}, Vec3(1), false, nullptr, 0);
    struct Case {
        LayerMask mask;
        const char* expect;  // nullptr: no hit
    };
    const Case cases[] = {
        {LayerMask::all(), "Near"},
        {LayerMask{~(1u << 3)}, "Far"},
        {LayerMask::only(3), "Near"},
        {LayerMask::only(0), "Far"},
        {LayerMask::only(7), nullptr},
    };
    for (const Case& c : cases) {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 10, c.mask);
        SCOPED_TRACE(c.mask.value);
        if (!c.expect) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), c.expect);
    }
}

TEST_F(PhysicsTest, TriggersAreSeenOnlyWhenAsked) {
    box("Gate", {0, 0, 2}, Vec3(1), true);
    box("Wall", {0, 0, 5}, Vec3(1));
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1}, 10)->object->name(), "Wall");
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::all(), true)->object->name(), "Gate");
    std::vector<Collider*> found;
    // overlapBox gives its result twice, as the returned count and in found; here the query box
    // lies wholly inside the gate, so only the trigger flag decides between 0 and 1.
    EXPECT_EQ(physics.overlapBox({0, 0, 2}, Vec3(0.2f), Quat(1, 0, 0, 0), LayerMask::all(), found), 0u);
    EXPECT_EQ(physics.overlapBox({0, 0, 2}, Vec3(0.2f), Quat(1, 0, 0, 0), LayerMask::all(), found, true), 1u);
}

// No frame is run between a change and the next ray, so switching a collider or its object on or
// off must reach the physics world immediately and not at the next step.
TEST_F(PhysicsTest, DisabledOrDeactivatedCollidersVanishAtOnce) {
    SceneObject& near = box("Near", {0, 0, 2}, Vec3(1));
    SceneObject& far = box("Far", {0, 0, 5}, Vec3(1));
    auto first = [&] {
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 10);
        return hit ? hit->object->name() : std::string("none");
    };
    EXPECT_EQ(first(), "Near");
    near.get<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(first(), "Far");
    near.get<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(first(), "Near");
    near.setActive(false);
    EXPECT_EQ(first(), "Far");
    far.setActive(false);
    EXPECT_EQ(first(), "none");
    far.setActive(true);
    EXPECT_EQ(first(), "Far");
}

TEST_F(PhysicsTest, ScaledObjectsScaleTheirColliders) {
    SceneObject& o = box("Stretched", {0, 0, 0}, Vec3(1));
    o.transform().setLocalScale({4, 1, 1});
    // The scale changed after the collider was set up and no frame follows, so the collider is
    // refreshed by hand before it is queried.
    o.get<BoxCollider>()->refresh();
    auto hit = physics.raycast({-5, 0, 0}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    // A unit box scaled by 4 along x reaches from -2 to 2, which leaves 3 from the start at -5.
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    const Collider::Bounds b = o.get<BoxCollider>()->bounds();
    EXPECT_NEAR(glm::distance(b.min, Vec3(-2, -0.5f, -0.5f)), 0, 1e-3f);
    EXPECT_NEAR(glm::distance(b.max, Vec3(2, 0.5f, 0.5f)), 0, 1e-3f);
}

TEST_F(PhysicsTest, CapsuleHeightCountsBothCapsAlongItsAxis) {
    SceneObject& o = object("Pill", Vec3(0));
    auto& capsule = o.add<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(3);
    for (int axis : {0, 1, 2}) {
        SCOPED_TRACE(axis);
        capsule.setDirection(axis);
        const Vec3 extents = capsule.bounds().extents();
        // Height 3 is measured from tip to tip, giving 1.5 either side along the axis; were the
        // two caps of radius 0.5 added on top, it would be 2.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(extents[k], k == axis ? 1.5f : 0.5f, 1e-3f);
    }
}

// The second argument of overlapBox holds half extents: the bar reaches 2 from the centre and so
// covers a box at 1.5. Turned by 90 degrees it lies along z instead. At 45 degrees it runs between
// the two, whose centres are then about 1.06 from its axis, far more than its half width of 0.1.
TEST_F(PhysicsTest, RotatedBoxOverlapFindsOnlyWhatItCovers) {
    box("AlongX", {1.5f, 0, 0}, Vec3(0.2f));
    box("AlongZ", {0, 0, 1.5f}, Vec3(0.2f));
    box("Far", {6, 0, 6}, Vec3(0.2f));
    struct Case {
        float yawDegrees;
        const char* expect;
    };
    const Case cases[] = {{0, "AlongX"}, {90, "AlongZ"}, {45, nullptr}};
    std::vector<Collider*> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yawDegrees);
        const Quat yaw = glm::angleAxis(glm::radians(c.yawDegrees), Vec3(0, 1, 0));
        physics.overlapBox(Vec3(0), {2, 0.1f, 0.1f}, yaw, LayerMask::all(), found);
        if (!c.expect) {
            // found still held the previous case's collider, so this also checks that a query
            // replaces the old contents rather than adding to them.
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->object().name(), c.expect);
    }
    physics.overlapBox(Vec3(0), {2, 0.1f, 0.1f}, Quat(1, 0, 0, 0), LayerMask::only(5), found);
    EXPECT_TRUE(found.empty());
}

TEST_F(PhysicsTest, OverlapBoxReportsEachColliderOfABodyOnce) {
    SceneObject& car = object("Car", {0, 0, 0});
    box("Front", {0, 0, 1}, Vec3(1), false, &car);
    box("Rear", {0, 0, -1}, Vec3(1), false, &car);
    // Added to the parent after both children have their colliders, so those existing colliders
    // must become attached to the new body.
    body(car, 1, false);
    std::vector<Collider*> found;
    physics.overlapBox(Vec3(0), {0.3f, 0.3f, 2.0f}, Quat(1, 0, 0, 0), LayerMask::all(), found);
    ASSERT_EQ(found.size(), 2u);
    std::vector<std::string> names{found[0]->object().name(), found[1]->object().name()};
    // Sorted first, so that the test does not depend on the order in which the colliders are
    // reported.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Rear"}));
    EXPECT_EQ(found[0]->attachedRigidbody(), car.get<Rigidbody>());
}

TEST_F(PhysicsTest, SphereCastStopsWhereTheSphereFirstTouches) {
    box("Wall", {0, 0, 5}, {4, 4, 1});
    auto hit = physics.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 4.0f, 0.05f);  // wall face at 4.5, minus the radius
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // The wall ends at x = 2 and the sphere, moving along x = 3, reaches only down to 2.5, so it
    // passes by.
    EXPECT_FALSE(physics.sphereCast({3, 0, 0}, 0.5f, {0, 0, 1}, 10));
}

TEST_F(PhysicsTest, MeshColliderWithBadDataIsLeftOutAndLogged) {
    auto broken = std::make_shared<TriangleMesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 points past the three vertices; such a mesh must be refused as a whole and never
    // reach the world.
    broken->indices = {0, 1, 7};
    SceneObject& o = object("Broken", Vec3(0));
    auto& mesh = o.add<MeshCollider>();
    EXPECT_FALSE(mesh.inWorld());  // no mesh yet
    mesh.setMesh(broken);
    EXPECT_FALSE(mesh.inWorld());
    EXPECT_TRUE(engine.log().contains("past the 3 vertices"));
    // The same collider must recover once it is given good data. Two cells a side span -1 to 1, so
    // the ray at 0.2 falls within the mesh.
    mesh.setMesh(gridMesh(2));
    EXPECT_TRUE(mesh.inWorld());
    EXPECT_TRUE(physics.raycast({0.2f, 1, 0.2f}, kDown, 2));
}

}  // namespace
}  // namespace tarmac::physics_test
