// How the drive step reads its commands: keys, pad axes and the flags that the on-screen
// buttons and the CPU driver set, with the bindings loaded from the settings store.
#include <functional>

#include "test_car.hpp"

namespace tarmac::vehicle_test {
namespace {

// The factory bindings go into the store before any car exists, because a car reads them only when
// it starts. Tests with other bindings overwrite single entries and must do so before they spawn
// the car. They then apply an input, step one frame and compare the resulting command.
class InputRulesTest : public CarTest {
protected:
    void SetUp() override {
        meshGround();
        storeFactoryBindings();
    }
    // A player-1 car that loads the stored bindings at start, settled on its springs.
    TestCar playerCar() {
        TestCar t = spawnCar({.initInputs = true});
        // Ten frames cover the car's start, where the bindings are loaded, and let it settle with
        // every command still at 0.
        frames(10);
        return t;
    }
};

TEST_F(InputRulesTest, HoldingLeftAndRightTogetherSteersLeft) {
    TestCar t = playerCar();
    scripted().press(KeyCode::LeftArrow);
    scripted().press(KeyCode::RightArrow);
    frames(1);
    // Checked after the first step and again five steps later, so that the choice of left is
    // neither a first-step effect nor alternates.
    EXPECT_EQ(t.car->turnDirection, -1);
    frames(5);
    EXPECT_EQ(t.car->turnDirection, -1);
    EXPECT_LT(t.car->btn_Rotation, 0);
}

TEST_F(InputRulesTest, FlippingFromFullRightToLeftTakesOneStraightStep) {
    TestCar t = playerCar();
    scripted().press(KeyCode::RightArrow);
    // Long enough for the steering to reach full lock; the asserts below make sure that the flip
    // starts from there.
    frames(20);
    ASSERT_EQ(t.car->turnDirection, 1);
    ASSERT_FLOAT_EQ(t.car->btn_Rotation, 1);
    scripted().release(KeyCode::RightArrow);
    // Both key changes fall before the same frame, so no step sees both keys up. The straight step
    // therefore comes from the steering rule and not from a gap in the input.
    scripted().press(KeyCode::LeftArrow);
    frames(1);
    EXPECT_EQ(t.car->turnDirection, 0);
    // During the straight step the steering value already falls from 1 at the release rate; the
    // new direction is taken up only in the next step.
    EXPECT_FLOAT_EQ(t.car->btn_Rotation, 1 - drive::kPlayerSteerRelease * kStep);
    frames(1);
    EXPECT_EQ(t.car->turnDirection, -1);
}

// One input and the command it must produce in a single step.
struct CommandCase {
    const char* name;
    std::function<void(ScriptedInput&, TestCar&)> act;
    // The rates make this 8 * 0.02 = 0.16 for throttle and -4 * 0.02 = -0.08 for brake.
    float inputAcceleration;  // after one step from 0
    // True for the brake as well as the throttle: the flag tells that a drive command is given,
    // not which way it points.
    bool accelerating;        // b_CarAccelerate
};

class ThrottleRuleTest : public InputRulesTest, public ::testing::WithParamInterface<CommandCase> {};

// The throttle and the brake have their own pad axes here, with different thresholds: throttle at
// 0.99 still does nothing, while brake at 0.3 already counts.
TEST_P(ThrottleRuleTest, SeparateAxes) {
    const CommandCase& c = GetParam();
    TestCar t = playerCar();
    // Applied after the car has settled, so that the one frame below starts from a command of 0.
    c.act(scripted(), t);
    frames(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, c.inputAcceleration);
    EXPECT_EQ(t.car->b_CarAccelerate, c.accelerating);
}

// Throttle moves the command towards 1 by 8 per second, the brake towards -1 by 4.
INSTANTIATE_TEST_SUITE_P(
    Commands, ThrottleRuleTest,
    ::testing::Values(
        CommandCase{"AxisAt099DoesNothing", [](ScriptedInput& keys, TestCar&) { keys.setAxis("Joystick1Axis6", 0.99f); }, 0,
                    false},
        CommandCase{"AxisAtFullAccelerates", [](ScriptedInput& keys, TestCar&) { keys.setAxis("Joystick1Axis6", 1); },
                    8 * kStep, true},
        CommandCase{"UpKeyAccelerates", [](ScriptedInput& keys, TestCar&) { keys.press(KeyCode::UpArrow); }, 8 * kStep,
                    true},
        CommandCase{"ButtonAccelerates", [](ScriptedInput&, TestCar& t) { t.car->Btn_AccelerationActivate(); }, 8 * kStep,
                    true},
        CommandCase{"BrakeAxisBrakes", [](ScriptedInput& keys, TestCar&) { keys.setAxis("Joystick1Axis5", 0.3f); },
                    -4 * kStep, true},
        CommandCase{"DownKeyBrakes", [](ScriptedInput& keys, TestCar&) { keys.press(KeyCode::DownArrow); }, -4 * kStep,
                    true},
        CommandCase{"ThrottleWinsOverBrake",
                    [](ScriptedInput& keys, TestCar&) {
                        // With both keys down the result is the full throttle step of 0.16, not a
                        // sum of the two, which would be 0.08.
                        keys.press(KeyCode::UpArrow);
                        keys.press(KeyCode::DownArrow);
                    },
                    8 * kStep, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Throttle and brake on one axis are told apart by its sign: negative accelerates, positive
// brakes.
struct SharedAxisCase {
    const char* name;
    float axis;
    // In the two cases that give a command this is the opposite of what that command would set
    // with separate axes, so a step that wrote the flag would be noticed.
    bool forwardBefore;
    float inputAcceleration;
};

class SharedAxisTest : public InputRulesTest, public ::testing::WithParamInterface<SharedAxisCase> {};

TEST_P(SharedAxisTest, OneAxisForThrottleAndBrakeKeepsTheForwardFlag) {
    const SharedAxisCase& c = GetParam();
    using namespace keys;
    // Giving both actions the same axis name is what selects the shared-axis rule. It has to be
    // stored before playerCar() loads the bindings.
    store().setString(binding(1, device::Pad, action::Acceleration), "Joystick1Axis2");
    store().setString(binding(1, device::Pad, action::Break), "Joystick1Axis2");
    TestCar t = playerCar();
    // Set after the settling frames, directly before the one step under test, so that nothing
    // earlier can change it.
    t.car->b_CarMoveForward = c.forwardBefore;
    scripted().setAxis("Joystick1Axis2", c.axis);
    frames(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, c.inputAcceleration);
    EXPECT_EQ(t.car->b_CarMoveForward, c.forwardBefore);
}

// The values 0.4 and 0.6 lie on either side of the half-way threshold; beyond it the command moves
// at the usual rates, to 0.16 or -0.08.
INSTANTIATE_TEST_SUITE_P(Axis, SharedAxisTest,
                         ::testing::Values(SharedAxisCase{"PulledAccelerates", -0.6f, false, 8 * kStep},
                                           SharedAxisCase{"PushedBrakes", 0.6f, true, -4 * kStep},
                                           SharedAxisCase{"InsideHalfDoesNothing", 0.4f, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The axis name does more than say which axis moves: it also decides in the test whether steering
// is bound to one axis or to two.
struct SteerCase {
    const char* name;
    const char* axisName;
    float value;
    int turnDirection;
};

class SteerAxisTest : public InputRulesTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteerAxisTest, PadSteering) {
    const SteerCase& c = GetParam();
    using namespace keys;
    // The factory bindings steer both ways with axis 1, so only the cases on another axis store
    // new bindings, and they do so before the car is spawned.
    if (std::string(c.axisName) != "Joystick1Axis1") {
        // Separate axes: left on axis 3, right on axis 4, each read from 0 to 1.
        store().setString(binding(1, device::Pad, action::Left), "Joystick1Axis3");
        store().setString(binding(1, device::Pad, action::Right), "Joystick1Axis4");
    }
    TestCar t = playerCar();
    scripted().setAxis(c.axisName, c.value);
    frames(1);
    EXPECT_EQ(t.car->turnDirection, c.turnDirection);
}

INSTANTIATE_TEST_SUITE_P(Axes, SteerAxisTest,
                         ::testing::Values(SteerCase{"SharedLeft", "Joystick1Axis1", -0.5f, -1},
                                           SteerCase{"SharedRight", "Joystick1Axis1", 0.5f, 1},
                                           SteerCase{"SharedDeadBand", "Joystick1Axis1", 0.3f, 0},
                                           SteerCase{"SeparateLeft", "Joystick1Axis3", 0.5f, -1},
                                           SteerCase{"SeparateRight", "Joystick1Axis4", 0.5f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bindings are loaded for this car too, so the keys are ignored because a CPU drives it and
// not because nothing is bound.
TEST_F(InputRulesTest, ACpuCarIgnoresKeysAndAxes) {
    TestCar t = spawnCar({.cpu = true, .initInputs = true});
    // Left set, the flag would give full throttle on the first step and hide the ordinary ramp
    // checked below.
    t.car->b_MaxAccelerationAfterCountdown = false;  // past its clean start
    frames(10);
    scripted().press(KeyCode::UpArrow);
    scripted().press(KeyCode::LeftArrow);
    scripted().setAxis("Joystick1Axis6", 1);
    frames(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 0);
    EXPECT_EQ(t.car->turnDirection, 0);
    t.car->b_btn_Acce = true;
    t.car->b_btn_Right = true;
    frames(1);
    // One step from 0 gives 0.16, so the CPU's flags pass through the same ramp as a player's key.
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 8 * kStep);
    EXPECT_EQ(t.car->turnDirection, 1);
}

// An impact does not merely stop the build-up: within one step the value falls back to exactly 0
// although the key is still held.
TEST_F(InputRulesTest, TheUpKeyDoesNotBuildTheDriveDuringAnImpact) {
    TestCar t = playerCar();
    scripted().press(KeyCode::UpArrow);
    frames(5);
    ASSERT_GT(t.car->ReachMaxRotationAcc, 0);
    t.car->b_AccelerationImpact = true;
    frames(1);
    EXPECT_EQ(t.car->ReachMaxRotationAcc, 0);
}

TEST_F(InputRulesTest, BindingsAreLoadedFromTheStoreForTheCarsPlayer) {
    using namespace keys;
    // A full set is stored for player 2 first and three entries are then replaced, so the checks
    // cover both replaced and factory values.
    storeFactoryBindings(2);
    store().setString(binding(2, device::Desktop, action::Left), "S");
    store().setString(binding(2, device::Desktop, action::Acceleration), "uparrow");  // no such key name
    store().setString(binding(2, device::Pad, action::Left), "Joystick2Axis1");
    TestCar t = spawnCar({.initInputs = true, .playerNumber = 2});
    // The bindings are read when the car starts, so one frame has to pass before the fields hold
    // them.
    frames(1);
    EXPECT_EQ(t.car->key_Left, KeyCode::S);
    // Key names are matched by exact case, so "uparrow" finds no key and the action ends up with
    // None.
    EXPECT_EQ(t.car->key_Up, KeyCode::None);
    EXPECT_EQ(t.car->key_Down, KeyCode::DownArrow);
    EXPECT_EQ(t.car->Input_Left, "Joystick2Axis1");
    EXPECT_EQ(t.car->Respawn, "Joystick1Button19");

    // The action without a key is dead; the others still work.
    scripted().press(KeyCode::UpArrow);
    // The up key is pressed but no action is bound to it, so the command stays at 0.
    frames(1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, 0);
    scripted().press(KeyCode::S);
    // The up key is still held here. If it worked, throttle would win over brake and give 0.16;
    // the -0.08 below confirms once more that it is dead.
    scripted().press(KeyCode::DownArrow);
    frames(1);
    EXPECT_EQ(t.car->turnDirection, -1);
    EXPECT_FLOAT_EQ(t.car->Input_Acceleration, -4 * kStep);
}

// A name that differs in case, contains a space or is empty gives KeyCode::None and no error,
// which is how a binding becomes dead.
TEST(KeyNames, FindTheKeyCodeUpdateMatchesNamesExactly) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    for (const Case& c : {Case{"LeftArrow", KeyCode::LeftArrow}, Case{"H", KeyCode::H},
                          Case{"Joystick1Button19", KeyCode::Joystick1Button19},
                          Case{"JoystickButton0", KeyCode::JoystickButton0}, Case{"leftarrow", KeyCode::None},
                          Case{"", KeyCode::None}, Case{"Left Arrow", KeyCode::None}})
        EXPECT_EQ(CarController::FindTheKeyCodeUpdate(c.name), c.code) << '"' << c.name << '"';
}

// Respawn is filled beforehand and a button name is also passed as the fifth argument; it must
// still end up empty, so neither value is kept.
TEST(PlayerButtons, InitPlayerButtonSetsTheAxesAndClearsTheRespawnButton) {
    CarController car;
    car.Respawn = "Joystick1Button19";
    car.InitPlayerButton("A1", "A2", "A3", "A4", "Joystick1Button3");
    EXPECT_EQ(car.Input_Left, "A1");
    EXPECT_EQ(car.Input_Right, "A2");
    EXPECT_EQ(car.Input_Accelerator, "A3");
    EXPECT_EQ(car.Input_Break, "A4");
    EXPECT_EQ(car.Respawn, "");
}

// The pedals and the steering follow different rules. Activating throttle clears the brake, but
// activating the brake leaves the throttle set, and releasing either pedal clears both. Each
// steering side clears the other when pressed and only itself when released.
TEST(PlayerButtons, OnScreenHooksSetTheCommandFlags) {
    struct Flags {
        bool acce, brake, left, right;
    };
    struct Case {
        const char* hook;
        void (CarController::*call)();
        Flags before;
        Flags after;
    };
    // Starting the release rows with every flag set shows which flags a hook leaves alone as well
    // as which it clears.
    const Flags all{true, true, true, true};
    const Flags none{false, false, false, false};
    for (const Case& c : {
             Case{"AccelerationActivate", &CarController::Btn_AccelerationActivate, {false, true, false, false}, {true, false, false, false}},
             Case{"AccelerationDeactivate", &CarController::Btn_AccelerationDeactivate, all, {false, false, true, true}},
             Case{"BreakActivate", &CarController::Btn_BreakActivate, {true, false, false, false}, {true, true, false, false}},
             Case{"BreakDeactivate", &CarController::Btn_BreakDeactivate, all, {false, false, true, true}},
             Case{"LeftActivate", &CarController::Btn_LeftActivate, {false, false, false, true}, {false, false, true, false}},
             Case{"LeftDeactivate", &CarController::Btn_LeftDeactivate, all, {true, true, false, true}},
             Case{"RightActivate", &CarController::Btn_RightActivate, {false, false, true, false}, {false, false, false, true}},
             Case{"RightDeactivate", &CarController::Btn_RightDeactivate, all, {true, true, true, false}},
             Case{"RightDeactivateAlone", &CarController::Btn_RightDeactivate, none, none},
         }) {
        // A new controller per row, outside any scene, so that no flag carries over from the row
        // before.
        CarController car;
        car.b_btn_Acce = c.before.acce;
        car.b_btn_Break = c.before.brake;
        car.b_btn_Left = c.before.left;
        car.b_btn_Right = c.before.right;
        (car.*c.call)();
        EXPECT_EQ(car.b_btn_Acce, c.after.acce) << c.hook;
        EXPECT_EQ(car.b_btn_Break, c.after.brake) << c.hook;
        EXPECT_EQ(car.b_btn_Left, c.after.left) << c.hook;
        EXPECT_EQ(car.b_btn_Right, c.after.right) << c.hook;
    }
}

}  // namespace
}  // namespace tarmac::vehicle_test
