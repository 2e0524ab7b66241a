/*
 * Checks the life cycle of a particle system by driving it through engine frames of a sixtieth of
 * a second. Play emits the burst at once, later frames age, move and emit particles, and the
 * counts after a known number of frames show which bursts and expiries have happened. The fixture
 * sets a short one-shot effect, and individual tests override its fields before calling Play.
 */
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/render/particle_system.hpp"
#include "render_test_support.hpp"

namespace tarmac::render {
namespace {

struct RenderParticles : ::testing::Test {
    Engine engine{test::quietEngine()};
    SceneObject& cloud = engine.scene().create("RespawnCloud");
    ParticleSystem& ps = cloud.add<ParticleSystem>();

    // Equal ends of the lifetime range remove the randomness, so particles die at exactly 0.5 s.
    // The 0.2 s cycle is shorter than that, which leaves a span where emission is over but
    // particles remain.
    void SetUp() override {
        ps.burstCount = 12;
        ps.startLifetime = {0.5f, 0.5f};
        ps.duration = 0.2f;
        ps.maxParticles = 50;
    }
};

TEST_F(RenderParticles, IdleUntilPlayed) {
    engine.runFrames(3);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST_F(RenderParticles, AOneShotPlaysUntilItsLastParticleIsGone) {
    ps.Play();
    engine.runFrames(20);  // a third of a second: the cycle is over, the particles live on
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    // 40 frames are about 0.67 s, past the 0.5 s lifetime of a burst emitted at time zero.
    engine.runFrames(20);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(RenderParticles, PauseFreezesAndPlayResumes) {
    ps.Play();
    engine.runFrames(5);
    const Vec3 before = ps.particles().front().position;
    const float age = ps.particles().front().age;
    ps.Pause();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isPaused());
    engine.runFrames(60);
    EXPECT_EQ(ps.particles().front().position, before);
    EXPECT_EQ(ps.particles().front().age, age);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 12);  // resumed, not restarted with a second burst
    engine.frame();
    EXPECT_GT(ps.particles().front().age, age);
}

TEST_F(RenderParticles, StopEndsEmissionButLetsParticlesLiveOut) {
    ps.looping = true;
    ps.rateOverTime = 100;
    ps.Play();
    engine.runFrames(3);
    ps.Stop();
    // After Stop the system no longer counts as playing even with particles alive, unlike a
    // one-shot that ends its cycle by itself.
    EXPECT_FALSE(ps.isPlaying());
    const int alive = ps.particleCount();
    ASSERT_GT(alive, 0);
    engine.frame();
    EXPECT_LE(ps.particleCount(), alive);  // nothing new
    engine.runFrames(40);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, LoopingRepeatsItsBurstAndRespectsTheCap) {
    ps.looping = true;
    ps.startLifetime = {10, 10};
    ps.Play();
    // 13 frames are about 0.217 s, so the burst at 0 and the one at 0.2 s have both fired: 2 x 12
    // = 24. The 10 s lifetime keeps expiry out of the count.
    engine.runFrames(13);  // past one 0.2 s cycle
    EXPECT_EQ(ps.particleCount(), 24);
    // By 73 frames, about 1.22 s, seven bursts would make 84 particles, so maxParticles holds the
    // count at 50.
    engine.runFrames(60);
    EXPECT_EQ(ps.particleCount(), 50);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(RenderParticles, SteadyRateEmitsOverTime) {
    ps.burstCount = 0;
    ps.rateOverTime = 60;
    ps.duration = 10;
    ps.startLifetime = {10, 10};
    ps.Play();
    engine.runFrames(30);  // half a second
    // 60 per second for 0.5 s gives 30; the tolerance of one absorbs rounding in the accumulated
    // time.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
}

TEST_F(RenderParticles, ParticlesStartInsideTheShapeAndMoveOut) {
    cloud.transform().setPosition({10, 0, 0});
    ps.shapeRadius = 1;
    ps.startSpeed = {2, 2};
    ps.drag = 0;
    ps.Play();
    // No frame has run yet, so these are the starting values. Positions are in world space, hence
    // the distance from the cloud's own position at x = 10.
    for (const Particle& p : ps.particles()) {
        EXPECT_LE(glm::length(p.position - Vec3{10, 0, 0}), 1 + 1e-4);
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-4);
    }
    const Vec3 start = ps.particles().front().position;
    engine.frame();
    EXPECT_NE(ps.particles().front().position, start);
}

TEST_F(RenderParticles, ClearAndEmitWorkWhetherPlayingOrNot) {
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isPlaying());
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, PlayOnAwakePlaysWhenTheObjectBecomesActive) {
    SceneObject& dust = engine.scene().create("Dust");
    // The object is inactive before the component is added, so playOnAwake can be set before
    // activation reads it.
    dust.setActive(false);
    auto& d = dust.add<ParticleSystem>();
    d.playOnAwake = true;
    EXPECT_FALSE(d.isPlaying());
    dust.setActive(true);
    EXPECT_TRUE(d.isPlaying());
}

TEST_F(RenderParticles, ColourAndSizeBlendOverLife) {
    ps.startColor = {1, 1, 1, 1};
    ps.endColor = {0, 0, 0, 0};
    ps.endSizeScale = 3;
    EXPECT_EQ(ps.colorAt(0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(ps.sizeScaleAt(0), 1);
    EXPECT_FLOAT_EQ(ps.sizeScaleAt(1), 3);
    // Past the end of life the scale is clamped: 2 gives 3, not the 5 that extrapolation would
    // give.
    EXPECT_FLOAT_EQ(ps.sizeScaleAt(2), 3);
}

}  // namespace
}  // namespace tarmac::render
