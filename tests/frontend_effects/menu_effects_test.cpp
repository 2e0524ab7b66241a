// The menu effects on a headless engine with 0.05 s frames: the pulse and the bob repeat
// their curve every 1 / speed seconds, the spin turns in world space, the scale-in runs once
// to its end, and the two-picture switch.
#include <gtest/gtest.h>

#include <memory>

#include "frontend/obj_grow.hpp"
#include "frontend/obj_translate.hpp"
#include "frontend/select_a_sprite.hpp"
#include "frontend/simple_rotation.hpp"
#include "frontend/simple_scale.hpp"
#include "platform/core/core.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tarmac::test {
namespace {

// Frame length in seconds. The components add up float steps of this size, so results that depend
// on time are compared with a tolerance.
constexpr double kFrame = 0.05;

// Shared fixture: a fresh engine for each test, so no element or component state carries over.
// Elements belong to the engine's scene and the tests hold plain references to them.
class MenuEffects : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = kFrame, .seed = 3, .logToStderr = false}};

    // Runs whole frames for `seconds` of menu time.
    void run(double seconds) { engine.runFrames(static_cast<int>(seconds / kFrame + 0.5)); }
    SceneObject& element(const std::string& name) { return engine.scene().create(name); }
    // Compares component by component, so a failure names the axis that is off.
    static void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

// ---- Pulse -----------------------------------------------------------------------------------

TEST_F(MenuEffects, PulseWithAFlatCurveKeepsTheStartScaleInXAndYAndOneInZ) {
    SceneObject& logo = element("Logo");
    logo.transform().setLocalScale({2, 3, 4});
    auto& grow = logo.add<objGrow>();
    grow.curve = Curve::constant(1);
    EXPECT_EQ(grow.startScale, Vec3(2, 3, 4)) << "recorded when created";
    // 1.3 s is 26 frames and ends at t = 0.65, in mid-cycle, where a flat curve must still give 1.
    // The z scale of 4 becomes 1 because the pulse writes that axis as a fixed 1.
    run(1.3);
    expectNear(logo.transform().localScale(), {2, 3, 1});
}

struct PulseCase {
    double seconds;
    float factor;  // of a curve rising from 1 at 0 to 3 at 1
};

class MenuEffectsPulse : public MenuEffects, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(MenuEffectsPulse, FollowsTheCurveAndRepeatsEveryTwoSecondsAtDefaultSpeed) {
    SceneObject& logo = element("Logo");
    // Set before the component is added, because the start scale is recorded at that moment and
    // the curve multiplies it.
    logo.transform().setLocalScale({2, 4, 1});
    auto& grow = logo.add<objGrow>();
    EXPECT_FLOAT_EQ(grow.speed, 0.5f);
    grow.curve = Curve::linear(0, 1, 1, 3);
    // At speed 0.5 the curve position is half the seconds, less whole cycles: 2.5 s gives 1.25,
    // read as 0.25, so the factor is 1 + 2 * 0.25 = 1.5, the same as after 0.5 s.
    run(GetParam().seconds);
    const float f = GetParam().factor;
    expectNear(logo.transform().localScale(), {2 * f, 4 * f, 1}, 1e-3f);
}

// The first two times lie inside the first cycle, 2.5 s repeats the first one a cycle later, and
// 5.0 s lands at t = 2.5, the middle of the third cycle, with factor 2.
INSTANTIATE_TEST_SUITE_P(Times, MenuEffectsPulse,
                         ::testing::Values(PulseCase{0.5, 1.5f}, PulseCase{1.5, 2.5f}, PulseCase{2.5, 1.5f},
                                           PulseCase{5.0, 1.0f + 2.0f * 0.5f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // time is given in whole tenths: 2.5 s becomes After25Tenths.
                             return "After" + std::to_string(static_cast<int>(info.param.seconds * 10)) + "Tenths";
                         });

TEST_F(MenuEffects, PulseStopsWhileItsElementIsInactive) {
    SceneObject& logo = element("Logo");
    auto& grow = logo.add<objGrow>();
    grow.curve = Curve::linear(0, 1, 1, 3);
    run(0.5);
    // About 0.25 after half a second at speed 0.5.
    const float t = grow.t;
    logo.setActive(false);
    run(1.0);
    EXPECT_FLOAT_EQ(grow.t, t);
    logo.setActive(true);
    run(0.5);
    // 0.25 from before the pause plus 0.25 from after it. Had the inactive second counted, t would
    // have reached 1.0.
    EXPECT_NEAR(grow.t, 0.5f, 1e-4f);
}

TEST_F(MenuEffects, PulseRunningBackwardsStillReadsTheCurveWithinItsCycle) {
    SceneObject& logo = element("Logo");
    auto& grow = logo.add<objGrow>();
    grow.curve = Curve::linear(0, 1, 1, 3);
    grow.speed = -0.5f;
    run(0.5);  // t = -0.25: three quarters into the cycle
    // The negative time wraps upwards: -0.25 reads the curve at 0.75, giving 1 + 2 * 0.75 = 2.5.
    // Clamping to the start of the curve would give 1 instead.
    expectNear(logo.transform().localScale(), {2.5f, 2.5f, 1}, 1e-3f);
}

// ---- Bob -------------------------------------------------------------------------------------

struct BobCase {
    const char* name;
    bool x, y, z;
};

class MenuEffectsBob : public MenuEffects, public ::testing::WithParamInterface<BobCase> {};

TEST_P(MenuEffectsBob, SwitchedOnAxesFollowTheCurveOthersKeepTheirValue) {
    const BobCase c = GetParam();
    SceneObject& arrow = element("Arrow");
    // Three different values, set before the component records them as its start, so a mix-up of
    // axes shows in the result.
    arrow.transform().setLocalPosition({2, 4, 6});
    auto& bob = arrow.add<objTranslate>();
    bob.curve = Curve::linear(0, 1, 1, 2);
    bob.speed = 1;
    bob.AxisX = c.x;
    bob.AxisY = c.y;
    bob.AxisZ = c.z;
    EXPECT_EQ(bob.startPosition, Vec3(2, 4, 6));
    run(0.25);
    // Something else moves the element meanwhile; switched-off axes keep that.
    arrow.transform().setLocalPosition({-1, -1, -1});
    run(0.25);  // t = 0.5: factor 1.5
    // A switched-on axis is the recorded start times the curve value, not the current position
    // plus an offset: 2, 4 and 6 times 1.5 give 3, 6 and 9, and the -1 written in between is
    // overwritten.
    const Vec3 p = arrow.transform().localPosition();
    EXPECT_NEAR(p.x, c.x ? 3.0f : -1.0f, 1e-3f);
    EXPECT_NEAR(p.y, c.y ? 6.0f : -1.0f, 1e-3f);
    EXPECT_NEAR(p.z, c.z ? 9.0f : -1.0f, 1e-3f);
}

// The case without any axis checks that the component then writes nothing at all, and the mixed
// cases that the three switches are independent.
INSTANTIATE_TEST_SUITE_P(Axes, MenuEffectsBob,
                         ::testing::Values(BobCase{"OnlyY", false, true, false}, BobCase{"OnlyX", true, false, false},
                                           BobCase{"XAndZ", true, false, true}, BobCase{"All", true, true, true},
                                           BobCase{"None", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuEffects, BobRepeatsEveryOneOverSpeedSeconds) {
    SceneObject& arrow = element("Arrow");
    arrow.transform().setLocalPosition({0, 10, 0});
    auto& bob = arrow.add<objTranslate>();
    // The factor equals the position in the cycle, so with a start of 10 the height reads directly
    // as ten times that position.
    bob.curve = Curve::linear(0, 0, 1, 1);
    bob.speed = 2;
    bob.AxisY = true;
    run(0.1);  // t = 0.2
    EXPECT_NEAR(arrow.transform().localPosition().y, 2, 1e-3f);
    run(0.5);  // t = 1.2: the same point of the next cycle
    EXPECT_NEAR(arrow.transform().localPosition().y, 2, 1e-3f);
}

// ---- Spin ------------------------------------------------------------------------------------

TEST_F(MenuEffects, SpinTurnsTenDegreesPerSecondAboutTheWorldsVerticalByDefault) {
    SceneObject& wheel = element("Wheel");
    auto& spin = wheel.add<SimpleRotation>();
    EXPECT_EQ(spin.speed, 10);
    EXPECT_EQ(spin.dir, Vec3(0, 1, 0));
    // 60 frames of 0.05 s at 10 degrees per second, half a degree a frame, make 30 degrees.
    run(3);
    EXPECT_NEAR(wheel.transform().eulerAngles().y, 30, 1e-2f);
}

TEST_F(MenuEffects, SpinIsInWorldSpaceForATiltedElement) {
    SceneObject& wheel = element("Wheel");
    const Quat tilt = quatFromEuler({90, 0, 0});  // lying flat: its own up is the world's forward
    wheel.transform().setRotation(tilt);
    auto& spin = wheel.add<SimpleRotation>();
    spin.speed = 20;
    run(1);
    // The world rotation stands on the left of the product. With the factors swapped the turn
    // would be about the wheel's own up axis, which the tilt has laid along the world's forward.
    const Quat expected = quatFromEuler({0, 20, 0}) * tilt;  // about the world's y, after the tilt
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: it is 1 when both orientations agree, whatever the sign.
    EXPECT_NEAR(std::abs(glm::dot(wheel.transform().rotation(), expected)), 1, 1e-5f);
}

TEST_F(MenuEffects, SpinAboutAnotherAxisTurnsByDirTimesSpeed) {
    SceneObject& wheel = element("Wheel");
    auto& spin = wheel.add<SimpleRotation>();
    spin.dir = {0, 0, -1};
    spin.speed = 45;
    run(1);
    const Quat expected = quatFromEuler({0, 0, -45});
    EXPECT_NEAR(std::abs(glm::dot(wheel.transform().rotation(), expected)), 1, 1e-5f);
}

// ---- Scale-in --------------------------------------------------------------------------------

class MenuEffectsScaleIn : public MenuEffects {
protected:
    // Members are created in this order: the layout box is on the panel before SimpleScale is
    // added, which is expected to pick it up without being told.
    SceneObject& panel = element("Panel");
    ui::RectTransform& box = panel.add<ui::RectTransform>();
    SimpleScale& scale = panel.add<SimpleScale>();

    MenuEffectsScaleIn() {
        // The two curves differ by 0.5 throughout, so an exchange of x and y would be noticed.
        scale.curveX = Curve::linear(0, 0, 1, 1);
        scale.curveY = Curve::linear(0, 0.5f, 1, 1.5f);
    }
};

TEST_F(MenuEffectsScaleIn, DoesNothingUntilStarted) {
    EXPECT_EQ(scale.speed, 2);
    EXPECT_FALSE(scale.startAnimation);
    EXPECT_EQ(scale.layoutRect.get(), &box) << "its own layout box";
    // Twice the time a full run takes at speed 2, so a scale-in that started by itself would have
    // finished by now.
    run(1);
    EXPECT_EQ(panel.transform().localScale(), Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(scale.tmpTime, 0);
}

TEST_F(MenuEffectsScaleIn, RunsToOneInHalfASecondAtDefaultSpeedThenStops) {
    scale.startAnimation = true;
    run(0.2);
    EXPECT_NEAR(scale.tmpTime, 0.4f, 1e-4f);
    // At time 0.2 * 2 = 0.4, x reads 0.4 and y reads 0.5 + 0.4 = 0.9, while z stays at 1.
    expectNear(panel.transform().localScale(), {0.4f, 0.9f, 1});
    EXPECT_TRUE(scale.startAnimation);

    run(0.3);
    EXPECT_FLOAT_EQ(scale.tmpTime, 1);
    expectNear(panel.transform().localScale(), {1, 1.5f, 1});
    EXPECT_FALSE(scale.startAnimation) << "cleared on reaching 1";

    // A scale that neither curve can produce, so a single late write would show.
    panel.transform().setLocalScale({7, 7, 7});
    run(0.5);
    EXPECT_EQ(panel.transform().localScale(), Vec3(7, 7, 7)) << "a finished scale-in writes nothing";
}

TEST_F(MenuEffectsScaleIn, RestartedByAnEventItRunsAgainFromTheResetTime) {
    scale.startAnimation = true;
    run(1);
    // Raising the flag does not rewind the time, which the first run left at 1. Whoever restarts
    // the animation sets the time too, here to the middle.
    scale.tmpTime = 0.5f;
    scale.startAnimation = true;
    // One frame adds 0.05 * 2 = 0.1, so the time goes from 0.5 to 0.6 and y reads 1.1.
    engine.frame();
    EXPECT_NEAR(scale.tmpTime, 0.6f, 1e-4f);
    expectNear(panel.transform().localScale(), {0.6f, 1.1f, 1});
}

TEST_F(MenuEffectsScaleIn, ScalesTheLayoutBoxItIsGiven) {
    SceneObject& other = element("Other");
    // Replaces the box found on creation. From here on the panel that carries the component must
    // stay untouched.
    scale.layoutRect = &other.add<ui::RectTransform>();
    scale.startAnimation = true;
    run(0.5);
    expectNear(other.transform().localScale(), {1, 1.5f, 1});
    EXPECT_EQ(panel.transform().localScale(), Vec3(1, 1, 1));
}

TEST_F(MenuEffects, ScaleInWithoutALayoutBoxStillEnds) {
    auto& scale = element("Bare").add<SimpleScale>();
    scale.startAnimation = true;
    run(1);
    // The time runs on and clears the flag even with nothing to scale, so code waiting for the
    // flag to drop is not held up.
    EXPECT_FALSE(scale.startAnimation);
}

// ---- Two-picture switch ----------------------------------------------------------------------

class MenuEffectsSprite : public MenuEffects {
protected:
    // Two empty sprites are enough: the tests compare the shared pointers, that is, which object
    // is shown and not what it looks like.
    std::shared_ptr<const ui::Sprite> off = std::make_shared<ui::Sprite>();
    std::shared_ptr<const ui::Sprite> on = std::make_shared<ui::Sprite>();
    SceneObject& button = element("Btn_Play");
    ui::Image& picture = button.add<ui::Image>();

    // The image shows the off picture before a test adds SelectASprite, which reads it on
    // creation.
    MenuEffectsSprite() { picture.sprite = off; }
    // Calls an operation by its registered name instead of directly, so a missing or misspelt
    // registration fails here. The assertion leaves this helper alone; the calling test carries
    // on.
    void call(SelectASprite& s, std::string_view method) {
        const Method* m = s.type().findMethod(method);
        ASSERT_NE(m, nullptr) << method;
        m->invoke(s.type().self(s), {});
    }
};

TEST_F(MenuEffectsSprite, TakesTheCurrentPictureAsOffAndSwitchesByEvent) {
    auto& select = button.add<SelectASprite>();
    select.SpriteON = on;
    EXPECT_EQ(select.SpriteOFF, off);
    EXPECT_EQ(select.sr.get(), &picture);
    call(select, "F_Sprite_ON");
    EXPECT_EQ(picture.sprite, on);
    call(select, "F_Sprite_OFF");
    EXPECT_EQ(picture.sprite, off);
}

TEST_F(MenuEffectsSprite, AGivenOffPictureIsKept) {
    auto third = std::make_shared<ui::Sprite>();
    // Built outside the scene so that SpriteOFF is set before the component's creation step runs
    // on adoption. On a live element, add() would already have filled it from the image.
    auto holder = std::make_unique<SceneObject>("Btn_Options");
    holder->add<ui::Image>().sprite = on;
    holder->add<SelectASprite>().SpriteOFF = third;
    auto& live = engine.scene().adopt(std::move(holder));
    auto* select = live.get<SelectASprite>();
    EXPECT_EQ(select->SpriteOFF, third);
    select->F_Sprite_OFF();
    // The image started with the on picture, so the third one can only have come from the switch.
    EXPECT_EQ(live.get<ui::Image>()->sprite, third);
}

TEST_F(MenuEffectsSprite, WithoutAnOnPictureTheOnEventLeavesThePicture) {
    auto& select = button.add<SelectASprite>();
    select.F_Sprite_ON();
    // With SpriteON unset the event must not clear the image to an empty picture.
    EXPECT_EQ(picture.sprite, off);
}

TEST_F(MenuEffects, SpriteSwitchWithoutAPictureHolderDoesNothing) {
    auto& select = element("Bare").add<SelectASprite>();
    select.SpriteON = std::make_shared<ui::Sprite>();
    select.F_Sprite_ON();
    select.F_Sprite_OFF();
    // Both stay empty: there is no image to hold on to and so no current picture to take as off.
    EXPECT_FALSE(select.sr);
    EXPECT_FALSE(select.SpriteOFF);
}

}  // namespace
}  // namespace tarmac::test
