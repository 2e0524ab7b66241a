// Rigid bodies: forces, velocities, the kinematic switch, centre of mass, teleports,
// compound shapes and clones.
#include "physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

// Moves rigid bodies through a running physics world and checks positions, velocities and ray hits
// against values worked out by hand. A test makes an object with colliders, puts a body on it,
// changes the body or its transform, runs frames and reads both back. A dynamic body drives its
// transform, and a transform moved from outside carries the body along. A step is 0.02 s, going by
// the distances expected here, so frames(25) is half a second. Velocities can be read back at
// once, while forces need a frame to show. Passing false last to body() takes gravity away.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectVelocity;  // after one step, mass 2, push 4
    };
    // With mass 2 and push 4 the rows come to 0.04, 0.08, 2 and 4: the mass divides Force and
    // Impulse, and the step length scales Force and Acceleration.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2 * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject& o = box("Crate", Vec3(0), Vec3(1));
        Rigidbody& rb = body(o, 2, false);
        rb.addForce({4, 0, 0}, c.mode);
        frames(1);
        EXPECT_NEAR(rb.velocity().x, c.expectVelocity, 1e-4f);
        frames(1);  // forces last one step only
        EXPECT_NEAR(rb.velocity().x, c.expectVelocity, 1e-4f);
        // Each case puts its crate at the origin, so the old one must be gone before the next is
        // made, or the two would overlap and push each other apart.
        o.destroy();
        frames(1);
    }
}

TEST_F(PhysicsTest, VelocityIsReadAndWrittenAndMovesTheTransform) {
    SceneObject& o = box("Crate", {1, 2, 3}, Vec3(1));
    Rigidbody& rb = body(o, 1, false);
    rb.setVelocity({3, 0, -1});
    rb.setAngularVelocity({0, 1, 0});
    EXPECT_EQ(rb.velocity(), Vec3(3, 0, -1));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0, 1, 0));
    frames(10);
    // Ten steps are 0.2 s: 3 * 0.2 = 0.6 along x and -1 * 0.2 = -0.2 along z.
    EXPECT_NEAR(glm::distance(o.transform().position(), Vec3(1 + 0.6f, 2, 3 - 0.2f)), 0, 1e-3f);
    EXPECT_NEAR(glm::degrees(glm::angle(o.transform().rotation())), glm::degrees(0.2f * 0.999f), 0.1f);
    // (0,1,0) x (1,0,0) = (0,0,-1), so the point moves at (3,0,-2). The box is centred on its
    // object, so the arm from the position is also the arm from the centre of mass.
    EXPECT_NEAR(glm::distance(rb.getPointVelocity(o.transform().position() + Vec3(1, 0, 0)),
                              rb.velocity() + glm::cross(rb.angularVelocity(), Vec3(1, 0, 0))),
                0, 1e-4f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndStartsTheBody) {
    SceneObject& o = box("Crate", {0, 5, 0}, Vec3(1));
    Rigidbody& rb = body(o);
    rb.setKinematic(true);
    frames(25);
    EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0)) << "kinematic: gravity does not move it";
    rb.addForce({100, 0, 0}, ForceMode::Impulse);
    frames(1);
    EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0)) << "kinematic: forces do not move it";

    rb.setKinematic(false);
    frames(25);
    const float fallen = 5 - o.transform().position().y;
    // The formula gives 1.23; adding up 25 steps that update the velocity first gives 9.81 * 0.02
    // * 0.02 * 325 = 1.28, which the tolerance has to admit.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);

    // The crate is falling at almost 5 m/s here. The switch must drop that speed, since the
    // position is compared exactly after another 50 frames.
    rb.setKinematic(true);
    const Vec3 held = o.transform().position();
    EXPECT_EQ(rb.velocity(), Vec3(0));
    // A dynamic crate dropped on it does not push it down.
    SceneObject& other = box("Other", held + Vec3(0, 2, 0), Vec3(1));
    body(other, 50);
    // The gap between the boxes is 1, which takes about 0.45 s to fall; the rest of the second
    // lets the upper box settle with its centre 1 above the held one.
    frames(50);
    EXPECT_EQ(o.transform().position(), held);
    EXPECT_NEAR(other.transform().position().y, held.y + 1, 0.05f);
}

TEST_F(PhysicsTest, KinematicMoveCarriesTheBodyAndPushesOthers) {
    SceneObject& pusher = box("Pusher", Vec3(0), Vec3(1));
    Rigidbody& rb = body(pusher, 1, false);
    rb.setKinematic(true);
    SceneObject& crate = box("Crate", {1.5f, 0, 0}, Vec3(1));
    body(crate, 1, false);
    for (int i = 1; i <= 25; ++i) {
        // Steps of 0.04 end at 1.0 after 25 frames. The faces start 0.5 apart and meet about
        // halfway, so the crate's centre ends near 2, less a little overlap.
        rb.movePosition({0.04f * i, 0, 0});
        frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    EXPECT_GT(crate.transform().position().x, 1.9f);
}

TEST_F(PhysicsTest, ForceAwayFromTheCentreOfMassTurnsTheBody) {
    SceneObject& o = box("Crate", Vec3(0), Vec3(1));
    Rigidbody& rb = body(o, 1, false);
    // A push through the centre has no arm: it gives 10 * 0.02 = 0.2 along z and no spin. That
    // speed stays and is half of the sum checked below.
    rb.addForceAtPosition({0, 0, 10}, rb.worldCenterOfMass());
    frames(1);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0, 1e-5f);
    rb.addForceAtPosition({0, 0, 10}, rb.worldCenterOfMass() + Vec3(1, 0, 0));
    frames(1);
    // Torque (1,0,0) x (0,0,10) = (0,-10,0): a turn about -y; the push still moves it along z.
    EXPECT_LT(rb.angularVelocity().y, -0.5f);
    EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 2 * 10 * kStep, 1e-4f);
    const float spin = rb.angularVelocity().y;
    // VelocityChange acts without a frame in between. The body has turned about y alone, so its
    // own y axis is still the world's.
    rb.addRelativeTorque({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb.angularVelocity().y, spin + 5, 1e-4f);
}

TEST_F(PhysicsTest, CentreOfMassMovesWithoutMovingTheObject) {
    SceneObject& o = box("Crate", {0, 1, 0}, {2, 1, 4});
    o.transform().setRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
    Rigidbody& rb = body(o, 1, false);
    EXPECT_EQ(rb.centerOfMass(), Vec3(0));
    rb.setCenterOfMass({0, 0, 1});
    EXPECT_EQ(rb.centerOfMass(), Vec3(0, 0, 1));
    EXPECT_NEAR(glm::distance(rb.worldCenterOfMass(), Vec3(1, 1, 0)), 0, 1e-5f);  // local z is world x
    EXPECT_NEAR(glm::distance(rb.position(), Vec3(0, 1, 0)), 0, 1e-5f);
    // The step writes the body's pose back to the transform; the offset of the centre has to be
    // taken out again there, or the object would jump by 1 along x.
    frames(1);
    EXPECT_NEAR(glm::distance(o.transform().position(), Vec3(0, 1, 0)), 0, 1e-5f);
    // A push at the object's origin now turns it: the centre is elsewhere.
    rb.addForceAtPosition({0, 0, 10}, o.transform().position());
    // The arm from the new centre to the origin is (-1,0,0), so the torque is (-1,0,0) x (0,0,10)
    // = (0,10,0).
    frames(1);
    EXPECT_GT(glm::length(rb.angularVelocity()), 0.1f);
    // The ray still hits the box where it always was.
    EXPECT_NEAR(physics.raycast({0, 5, 0}, {0, -1, 0}, 10)->distance, 3.5f, 0.01f);
}

TEST_F(PhysicsTest, AutomaticCentreOfMassIsTheMiddleOfTheColliders) {
    SceneObject& o = object("Lever", Vec3(0));
    box("Heavy", {2, 0, 0}, Vec3(2), false, &o);  // volume 8
    box("Light", {-2, 0, 0}, Vec3(1), false, &o);  // volume 1
    Rigidbody& rb = body(o, 1, false);
    // The colliders count by volume, which gives 14 / 9 = 1.56; a plain average of the two centres
    // would give 0.
    EXPECT_NEAR(rb.centerOfMass().x, (2 * 8 - 2 * 1) / 9.0f, 1e-4f);
    rb.setCenterOfMass(Vec3(0));
    rb.resetCenterOfMass();
    EXPECT_NEAR(rb.centerOfMass().x, 14 / 9.0f, 1e-4f);
}

TEST_F(PhysicsTest, MovedTransformTeleportsTheBody) {
    meshGround();
    SceneObject& o = box("Crate", {0, 0.5f, 0}, Vec3(1));
    Rigidbody& rb = body(o);
    frames(10);
    o.transform().setPositionAndRotation({10, 5, -3}, glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
    // Set after the move, the speed must outlive it: one step at 1 m/s gives 10.02, while gravity
    // takes only about 0.004 off the height.
    rb.setVelocity({1, 0, 0});
    frames(1);
    EXPECT_NEAR(o.transform().position().x, 10.02f, 1e-3f);
    EXPECT_LT(o.transform().position().y, 5.0f);
    EXPECT_GT(o.transform().position().y, 4.9f);
    EXPECT_NEAR(glm::degrees(glm::angle(o.transform().rotation())), 30, 0.1f);
    frames(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::degrees(glm::angle(rb.rotation())), 30, 1);
}

TEST_F(PhysicsTest, ChildCollidersMakeOneCompoundBody) {
    meshGround();
    SceneObject& car = object("Car", {0, 3, 0});
    car.setTag("Car");
    box("Left", {-1, 0, 0}, Vec3(1), false, &car);
    box("Right", {1, 0, 0}, Vec3(1), false, &car);
    Rigidbody& rb = body(car, 4);
    frames(100);
    EXPECT_NEAR(car.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(car.transform().position().x, 0, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(car.transform().rotation())), 0, 0.5f);

    // The hit names the child that has the collider as its object, but the parent's body as its
    // rigidbody.
    auto hit = physics.raycast({1, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Right");
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(hit->collider->attachedRigidbody(), &rb);
    // Losing a member takes effect at once; the body keeps the rest.
    car.findChild("Right")->setActive(false);
    // No frame runs between the switch and the rays, so the collider has to leave the world within
    // setActive, and the car has no time to tip over.
    EXPECT_EQ(physics.raycast({1, 5, 0}, {0, -1, 0}, 10)->object->name(), "Ground");
    EXPECT_EQ(physics.raycast({-1, 5, 0}, {0, -1, 0}, 10)->object->name(), "Left");
    car.findChild("Right")->setActive(true);
    EXPECT_EQ(physics.raycast({1, 5, 0}, {0, -1, 0}, 10)->object->name(), "Right");
    // A collider added under the living body joins it.
    box("Nose", {0, 0, 1.5f}, Vec3(0.5f), false, &car);
    auto nose = physics.raycast(car.transform().transformPoint({0, 0, 1.5f}) + Vec3(0, 3, 0), {0, -1, 0}, 10);
    ASSERT_TRUE(nose);
    EXPECT_EQ(nose->object->name(), "Nose");
    EXPECT_EQ(nose->rigidbody, &rb);
}

TEST_F(PhysicsTest, ClonesGetTheirOwnBodies) {
    SceneObject crate("Crate");
    crate.add<BoxCollider>().setSize({1, 1, 1});
    crate.add<Rigidbody>().setMass(3);
    EXPECT_FALSE(crate.get<Rigidbody>()->inWorld());
    meshGround();
    SceneObject& a = scene.instantiate(crate, {-2, 3, 0}, Quat(1, 0, 0, 0));
    SceneObject& b = scene.instantiate(crate, {2, 20, 0}, Quat(1, 0, 0, 0));
    EXPECT_TRUE(a.get<Rigidbody>()->inWorld());
    EXPECT_FALSE(crate.get<Rigidbody>()->inWorld());
    EXPECT_FLOAT_EQ(b.get<Rigidbody>()->mass(), 3);
    // In 1.2 s a free fall covers about 7: a needs only 2.5 to land, while b, from 20, is still
    // near 13.
    frames(60);  // a has landed, b is still falling
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.05f);
    EXPECT_GT(b.transform().position().y, 10.0f);
    EXPECT_EQ(physics.raycast({2, 30, 0}, {0, -1, 0}, 40)->object, &b);
}

TEST(PhysicsInstall, ObjectsMadeBeforeTheWorldJoinIt) {
    Engine engine{EngineOptions{.fixedFrameDuration = kStep, .seed = 1, .logToStderr = false}};
    SceneObject& floor = engine.scene().create("Floor");
    floor.add<BoxCollider>().setSize({10, 1, 10});
    SceneObject& crate = engine.scene().create("Crate");
    crate.transform().setPosition({0, 3, 0});
    crate.add<BoxCollider>();
    crate.add<Rigidbody>();
    EXPECT_FALSE(crate.get<Rigidbody>()->inWorld());
    PhysicsWorld& physics = PhysicsWorld::install(engine);
    // No frame has run yet, so install itself must take in the objects that are already there.
    EXPECT_EQ(physics.raycast({0, 10, 0}, {0, -1, 0}, 20)->object, &crate);
    engine.runFrames(60);
    // The floor's top is at 0.5 and the crate's default box is 1 high, so its centre rests at 1.0.
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsTest, GravityCanBeTurnedOffPerBodyAndChangedForTheWorld) {
    SceneObject& floating = box("Floating", {0, 5, 0}, Vec3(1));
    body(floating, 1, false);
    SceneObject& falling = box("Falling", {3, 5, 0}, Vec3(1));
    body(falling);
    // The bodies exist already: the new gravity must reach the falling one and leave alone the one
    // that has gravity turned off.
    physics.setGravity({0, -20, 0});
    frames(10);
    EXPECT_EQ(floating.transform().position().y, 5.0f);
    EXPECT_NEAR(5 - falling.transform().position().y, 0.5f * 20 * 0.2f * 0.2f, 0.05f);
}

TEST_F(PhysicsTest, MeshUnderABodyIsLeftOutWithAWarning) {
    SceneObject& o = object("Odd", Vec3(0));
    body(o);
    SceneObject& part = object("Part", Vec3(0), &o);
    auto& mesh = part.add<MeshCollider>();
    mesh.setMesh(gridMesh(2));
    EXPECT_FALSE(mesh.inWorld());
    EXPECT_TRUE(engine.log().contains("mesh colliders are static only"));
}

TEST_F(PhysicsTest, SleepingBodyStaysUntilWoken) {
    SceneObject& o = box("Crate", {0, 5, 0}, Vec3(1));
    Rigidbody& rb = body(o);
    rb.sleep();
    // The crate hangs in the air with nothing under it, so any step that moved it would show as a
    // fall.
    frames(10);
    EXPECT_TRUE(rb.isSleeping());
    EXPECT_EQ(o.transform().position().y, 5.0f);
    rb.wakeUp();
    frames(10);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_LT(o.transform().position().y, 4.9f);
}

}  // namespace
}  // namespace tarmac::physics_test
