// The car state replication on one client's copy of a car: what a received state does to the
// copy (the jump, the extrapolation and the prediction), how the copy is steered once per
// physics step, and the offline case, where the networked child removes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/network_view.hpp"
#include "platform/net/state_stream.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

// A world without sound, input or interface, in online mode, with a stand-in car: a box body
// that does not fall (the ground plays no part here) and its networked child "Tessel".
class CopyOfACar : public ::testing::Test, public World {
protected:
    CopyOfACar() : World({.audio = false, .input = false, .ui = false}) {
        store().setString(keys::WhichGameMode, "OnlineMultiPlayer");
    }

    TesselBodyView_KVR_Custom& makeCar(Vec3 at, Quat rotation = Quat{1, 0, 0, 0}) {
        SceneObject& car = scene().create("Car");
        car.transform().setPositionAndRotation(at, rotation);
        car.add<BoxCollider>().setSize({0.5f, 0.2f, 1.0f});
        body_ = &car.add<Rigidbody>();
        body_->setUseGravity(false);
        SceneObject& tessel = scene().create("Tessel", &car);
        tessel.add<net::NetworkView>();
        return tessel.add<TesselBodyView_KVR_Custom>();
    }
    Rigidbody& body() const { return *body_; }

    // One received state, `lag` seconds after it was sent.
    static void receive(TesselBodyView_KVR_Custom& view, const net::CarState& state, double lag) {
        net::StreamWriter out;
        net::write(out, state);
        net::StreamReader in(out.bytes());
        view.readState(in, 500.0 + lag, 500.0);
    }

    static float yawOf(Quat q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

private:
    Rigidbody* body_ = nullptr;
};

struct JumpCase {
    float distance;
    bool jumps;
};

TEST_F(CopyOfACar, ACopyFartherThanTheThresholdJumpsAndANearerOneIsSteered) {
    for (const JumpCase c : {JumpCase{5, true}, JumpCase{3, false}, JumpCase{2, false}}) {
        SCOPED_TRACE(c.distance);
        auto& view = makeCar({c.distance, 0, 0});
        receive(view, {.position = {0, 0, 0}}, 0);
        EXPECT_NEAR(body().position().x, c.jumps ? 0 : c.distance, 1e-4f) << "the reading alone";
        frames(1);
        // A steered copy closes a 12th of a quarter of the gap per physics step.
        const float steered = c.jumps ? 0 : c.distance - c.distance * 0.25f / 12;
        EXPECT_NEAR(body().position().x, steered, 1e-4f) << "after one physics step";
        view.object().parent()->destroy();
        frames(1);
    }
}

TEST_F(CopyOfACar, ACarAtRestIsSteeredOntoItsPoseWithoutOvershooting) {
    // 2 units off (below the jump) and turned 30 degrees away from the received pose.
    auto& view = makeCar({2, 0, 0}, quatFromEuler({0, 30, 0}));
    receive(view, {.position = {0, 0, 0}, .rotation = Quat{1, 0, 0, 0}}, 0.1);
    EXPECT_EQ(view.m_NetworkWantedPos, Vec3(0, 0, 0)) << "no velocity: nothing to predict";
    EXPECT_NEAR(view.m_Angle, 30, 1e-3f);

    std::vector<float> xs;
    std::vector<float> yaws;
    for (int step = 0; step < 60; ++step) {
        frames(1);
        xs.push_back(body().position().x);
        yaws.push_back(yawOf(body().rotation()));
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(xs[i], 0.0f) << "never past the wanted position";
        EXPECT_GE(yaws[i], -1e-3f) << "never turned past the wanted rotation";
        if (i > 0) {
            EXPECT_LE(xs[i], xs[i - 1]);
            EXPECT_LE(yaws[i], yaws[i - 1] + 1e-3f);
        }
    }
    // 0.25/12 of the gap per step: there after 48 steps (one more for rounding); a quarter
    // of the angle per step: there after 4.
    EXPECT_GT(xs[45], 0.04f);
    EXPECT_NEAR(xs[48], 0, 1e-6f);
    EXPECT_NEAR(xs.back(), 0, 1e-6f);
    EXPECT_GT(yaws[2], 7.0f);
    EXPECT_NEAR(yaws[4], 0, 1e-3f);
    EXPECT_NEAR(yaws.back(), 0, 1e-3f);
}

TEST_F(CopyOfACar, TheWantedPoseRunsAheadByTheLagAndSeventyMilliseconds) {
    auto& view = makeCar({0, 0, 0});
    receive(view, {.position = {1, 0, 0}, .velocity = {20, 0, 0}}, 0.1);
    // 20 * (0.1 + 0.07) = 3.4 ahead of the received position; the extrapolated pose 2.
    EXPECT_NEAR(view.m_NetworkWantedPos.x, 1 + 3.4f, 1e-4f);
    EXPECT_NEAR(view.m_NetworkPosition.x, 1 + 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(view.m_NetworkWantedPos.y, 0);
    EXPECT_FLOAT_EQ(view.m_NetworkWantedPos.z, 0);
    EXPECT_NEAR(view.m_Distance, 4.4f, 1e-4f);
    EXPECT_EQ(body().velocity(), Vec3(20, 0, 0)) << "the copy takes the owner's velocity";
}

TEST_F(CopyOfACar, TheWantedRotationTurnsOnByTheAngularVelocityOverTheLagAsEulerAngles) {
    auto& view = makeCar({0, 0, 0});
    // Rolled 30 degrees, spinning 20 about y for half a second: a turn of 10 about the world's
    // y, taken before the received rotation.
    const Quat rolled = quatFromEuler({0, 0, 30});
    receive(view, {.position = {0, 0, 0}, .rotation = rolled, .angularVelocity = {0, 20, 0}}, 0.5);
    const Quat expected = quatFromEuler({0, 10, 0}) * rolled;
    for (const Quat got : {view.m_NetworkWantedRot, view.m_NetworkRotation})
        EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1, 1e-6f) << "got " << got.x << " " << got.y << " " << got.z
                                                                  << " " << got.w;
    EXPECT_NEAR(view.m_Angle, glm::degrees(2 * std::acos(std::abs(expected.w))), 1e-2f);
    EXPECT_EQ(body().angularVelocity(), Vec3(0, 20, 0)) << "the copy takes the owner's spin";
}

TEST_F(CopyOfACar, NothingIsSteeredBeforeTheFirstStateNorAfterAShortOrEmptyOne) {
    auto& view = makeCar({1, 0, 0}, quatFromEuler({0, 20, 0}));
    // Gaps left in the scene data would pull the copy towards the zero pose.
    view.m_Distance = 1;
    view.m_Angle = 30;
    frames(3);
    EXPECT_FALSE(view.hasReceived());
    EXPECT_NEAR(body().position().x, 1, 1e-5f) << "no pose yet: the zero pose is not one";
    EXPECT_NEAR(yawOf(body().rotation()), 20, 1e-3f);

    net::StreamWriter shortMessage;
    shortMessage.write(Vec3{0, 0, 0});
    shortMessage.write(Quat{1, 0, 0, 0});
    net::StreamReader in(shortMessage.bytes());
    view.readState(in, 1.0, 1.0);
    receive(view, {.position = {0, 0, 0}, .rotation = Quat{0, 0, 0, 0}}, 0);
    frames(3);
    EXPECT_FALSE(view.hasReceived());
    EXPECT_NEAR(body().position().x, 1, 1e-5f);
    EXPECT_NEAR(yawOf(body().rotation()), 20, 1e-3f);
}

TEST_F(CopyOfACar, TheMarkersLeaveTheCarAndShowTheExtrapolatedAndTheWantedPose) {
    auto& view = makeCar({0, 0, 0});
    SceneObject& car = *view.object().parent();
    view.Ghost = Ref<SceneObject>(scene().create("Ghost", &car));
    view.CubeWantedPoos = Ref<SceneObject>(scene().create("CubeWantedPoos"));
    frames(1);
    EXPECT_EQ(view.Ghost->parent(), nullptr) << "a marker on the car would ride along with it";
    receive(view, {.position = {0, 0, 1}, .velocity = {0, 0, 10}}, 0.2);
    EXPECT_NEAR(view.Ghost->transform().position().z, 1 + 2.0f, 1e-4f);
    EXPECT_NEAR(view.CubeWantedPoos->transform().position().z, 1 + 2.7f, 1e-4f);
}

TEST(OfflineCar, TheNetworkedChildRemovesItselfAndTheCarKeepsItsBody) {
    World world({.audio = false, .input = false, .ui = false});
    world.store().setString(keys::WhichGameMode, "Arcade");
    SceneObject& car = world.scene().create("Car");
    car.add<Rigidbody>().setUseGravity(false);
    SceneObject& tessel = world.scene().create("Tessel", &car);
    tessel.add<net::NetworkView>();
    Ref<TesselBodyView_KVR_Custom> view(tessel.add<TesselBodyView_KVR_Custom>());
    world.frames(1);
    EXPECT_FALSE(view) << "offline there is nothing to replicate";
    EXPECT_TRUE(car.children().empty());
    EXPECT_NE(car.get<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace tarmac::test
