// Trigger volumes: enter and exit exactly once per overlap, to both sides.
#include "physics_fixture.hpp"

namespace tarmac::physics_test {
namespace {

using Events = std::vector<std::string>;

// A ball that glides along x (no gravity) through a trigger gate at the origin.
class GateTest : public PhysicsTest {
protected:
    // The size is the full extent, so the gate spans x -0.5 to 0.5. A ball of radius 0.3 overlaps
    // it while its centre lies between x -0.8 and 0.8. The gate gets no rigidbody, which makes it
    // static.
    SceneObject& gate = box("Gate", Vec3(0), {1, 2, 2}, true);
    // Members initialise in declaration order, so this must stay below gate.
    Recorder& atGate = gate.add<Recorder>();

    // A speed of 0 gives a ball that rests where it is put, which the leaving cases below rely on
    // to keep it inside the gate.
    SceneObject& glidingBall(Vec3 start, float speed) {
        SceneObject& ball = sphere("Ball", start, 0.3f);
        body(ball, 1, false).setVelocity({speed, 0, 0});
        return ball;
    }
};

TEST_F(GateTest, BodyPassingThroughReportsOneEnterAndOneExitToBothSides) {
    SceneObject& ball = glidingBall({-3, 0, 0}, 5);
    auto& atBall = ball.add<Recorder>();
    // 60 frames come to 1.2 s, so the ball ends near x 3, well past 0.8 where the overlap stops.
    // Fewer frames could leave the exit unreported.
    frames(60);  // 6 m at 5 m/s
    ASSERT_GT(ball.transform().position().x, 2);  // went right through: triggers do not push
    EXPECT_NEAR(ball.get<Rigidbody>()->velocity().x, 5, 1e-4f);
    EXPECT_EQ(atGate.events, (Events{"enter Ball", "exit Ball"}));
    EXPECT_EQ(atBall.events, (Events{"enter Gate", "exit Gate"}));
}

// The gate's events name Hull, the object that carries the collider, while Car hears the same pair
// because its body moves that collider.
TEST_F(GateTest, ChildColliderOfABodyAlsoTellsTheBodysObject) {
    SceneObject& car = object("Car", {-3, 0, 0});
    auto& atCar = car.add<Recorder>();
    SceneObject& hull = sphere("Hull", Vec3(0), 0.3f);
    hull.setParent(&car, false);
    auto& atHull = hull.add<Recorder>();
    body(car, 1, false).setVelocity({5, 0, 0});
    frames(60);
    EXPECT_EQ(atGate.events, (Events{"enter Hull", "exit Hull"}));
    EXPECT_EQ(atHull.events, (Events{"enter Gate", "exit Gate"}));
    EXPECT_EQ(atCar.events, (Events{"enter Gate", "exit Gate"}));
}

TEST_F(GateTest, StaticCollidersTellNothing) {
    box("Post", {0, 0, 0}, Vec3(0.5f));  // a static solid inside the static gate
    // Neither object has a rigidbody, and they overlap from the first frame, so the silence comes
    // from both being static and not from a missed contact.
    auto& atPost = gate.add<Recorder>();
    frames(5);
    EXPECT_TRUE(atGate.events.empty());
    EXPECT_TRUE(atPost.events.empty());
}

TEST_F(GateTest, ColliderLeavingTheWorldInsideTheGateExitsAtOnce) {
    struct Case {
        const char* how;
        void (*leave)(SceneObject& ball);
        void (*comeBack)(SceneObject& ball);
        bool exitsAtOnce;  // else at the next step
    };
    const Case cases[] = {
        {"collider disabled", [](SceneObject& b) { b.get<SphereCollider>()->setEnabled(false); },
         [](SceneObject& b) { b.get<SphereCollider>()->setEnabled(true); }, true},
        {"object deactivated", [](SceneObject& b) { b.setActive(false); }, [](SceneObject& b) { b.setActive(true); }, true},
        // The collider stays, turned static: a static ball in a static gate reports nothing.
        {"rigidbody disabled", [](SceneObject& b) { b.get<Rigidbody>()->setEnabled(false); },
         [](SceneObject& b) { b.get<Rigidbody>()->setEnabled(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The gate is shared by the cases, and each case ends with four events on record.
        atGate.events.clear();
        SceneObject& ball = glidingBall(Vec3(0), 0);
        // The overlap has to be reported before the collider leaves, or there would be no enter
        // for the exit to answer.
        frames(2);
        ASSERT_EQ(atGate.events, (Events{"enter Ball"}));
        c.leave(ball);
        if (c.exitsAtOnce) {
            EXPECT_EQ(atGate.events, (Events{"enter Ball", "exit Ball"})) << "without a step";
        }
        frames(3);
        // Comparing the whole list after three more frames also catches a second exit sent by a
        // later step.
        EXPECT_EQ(atGate.events, (Events{"enter Ball", "exit Ball"}));
        c.comeBack(ball);
        frames(2);
        EXPECT_EQ(atGate.events, (Events{"enter Ball", "exit Ball", "enter Ball"}));
        // Destroying the ball while it is inside must report an exit too, and it empties the gate
        // for the next case.
        ball.destroy();
        frames(1);
        EXPECT_EQ(atGate.events, (Events{"enter Ball", "exit Ball", "enter Ball", "exit Ball"}));
    }
}

// The beam's underside is at y 1.25, above the car's top at 0.5 but below the roof's at 1.4. Along
// x the roof meets the beam between -0.65 and 0.65 and the arch between 1.85 and 3.15, so the
// first exit comes before the second enter.
TEST_F(PhysicsTest, TriggerOnAMovingBodyFollowsIt) {
    // A car body glides under a beam; only its roof volume reaches the beam.
    SceneObject& beam = box("Beam", {0, 1.5f, 0}, {0.5f, 0.5f, 4});
    auto& atBeam = beam.add<Recorder>();
    SceneObject& arch = box("Arch", {2.5f, 1.5f, 0}, {0.5f, 0.5f, 4}, true);  // trigger meets trigger
    auto& atArch = arch.add<Recorder>();
    SceneObject& car = box("Car", {-4, 0, 0}, {1, 1, 1});
    auto& atCar = car.add<Recorder>();
    SceneObject& roof = box("Roof", {0, 1, 0}, {0.8f, 0.8f, 0.8f}, true, &car);  // reaches y 1.4
    auto& atRoof = roof.add<Recorder>();
    body(car, 1, false).setVelocity({4, 0, 0});
    frames(120);  // 9.6 m at 4 m/s
    EXPECT_GT(car.transform().position().x, 3);
    EXPECT_EQ(atRoof.events, (Events{"enter Beam", "exit Beam", "enter Arch", "exit Arch"}));
    EXPECT_EQ(atCar.events, (Events{"enter Beam", "exit Beam", "enter Arch", "exit Arch"}));
    EXPECT_EQ(atBeam.events, (Events{"enter Roof", "exit Roof"}));
    EXPECT_EQ(atArch.events, (Events{"enter Roof", "exit Roof"}));
    // Queries see the volume where the body is now.
    const Vec3 roofNow = roof.transform().position();
    // The ray starts 2 above the roof's centre and meets its top after about 1.6, before it could
    // reach the car below. The hit names the child that owns the volume, but the rigidbody of its
    // parent.
    auto hit = physics.raycast(roofNow + Vec3(0, 2, 0), {0, -1, 0}, 5, LayerMask::all(), true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &roof);
    EXPECT_EQ(hit->rigidbody, car.get<Rigidbody>());
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhichTriggersFire) {
    SceneObject& gate = box("Gate", Vec3(0), {1, 2, 2}, true, nullptr, 4);
    auto& atGate = gate.add<Recorder>();
    // Set as (4, 6) and read back as (6, 4): the order of the two layers must not matter.
    physics.setLayerCollision(4, 6, false);
    EXPECT_FALSE(physics.layersCollide(6, 4));
    // Layer 0 is the control: its events show that the gate works, so the absence of Ball6 is due
    // to the matrix.
    for (int layer : {6, 0}) {
        SceneObject& ball = sphere("Ball" + std::to_string(layer), {-3, 0, 0}, 0.3f);
        ball.setLayer(layer);
        // The collider was made before the layer changed, so it is refreshed to take up the new
        // one.
        ball.get<SphereCollider>()->refresh();
        body(ball, 1, false).setVelocity({5, 0, 0});
    }
    frames(60);
    EXPECT_EQ(atGate.events, (Events{"enter Ball0", "exit Ball0"}));
}

}  // namespace
}  // namespace tarmac::physics_test
