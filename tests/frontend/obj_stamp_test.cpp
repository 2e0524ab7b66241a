// The stamp: from (5, 5, 1) back to the element's own scale along a straight line at 0.5
// scale units per second (about 11.3 s), the waits of b_WaitBeforMoving, and the boom.
#include "frontend/obj_stamp.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"

namespace tarmac::testing {
namespace {

class StampTest : public ::testing::Test {
protected:
    StampTest() {
        SceneObject& o = engine.scene().create("Stamp_RaceFinished");
        picture = &o.add<ui::Image>();
        picture->setEnabled(false);
        stamp = &o.add<objStamp>();
        engine.frame();
    }
    Vec3 scale() const { return stamp->transform().localScale(); }
    float now() const { return engine.time().time; }

    Engine engine{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    ui::Image* picture = nullptr;
    objStamp* stamp = nullptr;
};

TEST_F(StampTest, DefaultsAreThoseOfTheBoards) {
    EXPECT_FLOAT_EQ(stamp->speed, 0.5f);
    EXPECT_EQ(stamp->startScaleMovement, Vec2(5, 5));
    EXPECT_EQ(stamp->_Letter, KeyCode::Y);
    EXPECT_FALSE(stamp->b_WaitBeforMoving);
    EXPECT_FALSE(stamp->KVR_CheckIfAnimationEnded());
}

TEST_F(StampTest, ShrinksFromFiveTimesAlongTheStraightLineInAboutElevenPointThreeSeconds) {
    const float start = now();
    stamp->AP_LogoAnimation();
    EXPECT_TRUE(picture->enabled());
    EXPECT_NEAR(scale().x, 5, 0.01f);
    const float expected = std::sqrt(32.0f) / 0.5f;  // 11.31 s
    float previous = scale().x;
    float endedAt = -1;
    float halfway = -1;
    for (int frame = 0; frame < 60 * 13 && endedAt < 0; ++frame) {
        engine.frame();
        const Vec3 s = scale();
        if (halfway < 0 && now() - start >= expected / 2) halfway = s.x;
        ASSERT_FLOAT_EQ(s.x, s.y);  // on the line from (5, 5, 1) to (1, 1, 1)
        ASSERT_FLOAT_EQ(s.z, 1);
        ASSERT_LE(s.x, previous);
        previous = s.x;
        if (stamp->KVR_CheckIfAnimationEnded()) endedAt = now();
    }
    ASSERT_GT(endedAt, 0);
    EXPECT_EQ(scale(), Vec3(1, 1, 1));
    EXPECT_NEAR(endedAt - start, expected, 2.0f / 60.0f);
    // Halfway through the time, the element is halfway back.
    EXPECT_NEAR(halfway, 3.0f, 0.02f);
}

TEST_F(StampTest, ShrinksBackToTheElementsOwnScale) {
    stamp->transform().setLocalScale({2, 1, 1});
    stamp->speed = 4;
    stamp->AP_LogoAnimation();
    EXPECT_EQ(stamp->startScale, Vec3(2, 1, 1));
    ASSERT_TRUE(engine.runUntil([&] { return stamp->b_AnimationEnded; }, 600));
    EXPECT_EQ(scale(), Vec3(2, 1, 1));
    // The flag stays set; the sequence ends one frame later.
    engine.runFrames(2);
    EXPECT_TRUE(stamp->b_AnimationEnded);
    EXPECT_FALSE(stamp->isSequenceRunning("I_LogoAnimation"));
}

TEST_F(StampTest, WaitingStampsShowAfterAQuarterSecondAndEndOneSecondAfterLanding) {
    stamp->b_WaitBeforMoving = true;
    stamp->speed = 20;  // lands quickly: (5, 5) -> (1, 1) in about 0.28 s
    const float start = now();
    stamp->AP_LogoAnimation();
    EXPECT_EQ(scale(), Vec3(1, 1, 1));
    EXPECT_FALSE(picture->enabled());
    ASSERT_TRUE(engine.runUntil([&] { return scale().x > 1; }, 60));
    EXPECT_NEAR(now() - start, 0.25f, 1.5f / 60.0f);
    EXPECT_TRUE(picture->enabled());
    ASSERT_TRUE(engine.runUntil([&] { return scale() == Vec3(1, 1, 1); }, 120));
    const float landed = now();
    ASSERT_TRUE(engine.runUntil([&] { return stamp->b_AnimationEnded; }, 120));
    // The wait starts in the frame after the landing (the shrinking step waits a frame).
    EXPECT_GE(now() - landed, 1.0f);
    EXPECT_LE(now() - landed, 1.0f + 2.5f / 60.0f);
}

TEST_F(StampTest, TheBoomPlaysWhenClipAndSourceAreSetAndIsSkippedOtherwise) {
    engine.provide(std::make_unique<Audio>());
    auto& source = stamp->object().add<AudioSource>();
    source.playOnAwake = false;
    auto boom = std::make_shared<const AudioClip>("boom", 1, 22050, std::vector<float>(22050, 0.5f));

    stamp->_Source = &source;  // no clip: no sound, the stamp still runs
    stamp->AP_LogoAnimation();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(scale().x, 5, 0.01f);
    ASSERT_TRUE(engine.runUntil([&] { return stamp->b_AnimationEnded; }, 60 * 13));

    stamp->a_Boom = boom;
    stamp->AP_LogoAnimation();
    EXPECT_EQ(source.clip, boom);
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace tarmac::testing
