#pragma once
// The CPU driver. When enabled, it drives its car through the same command flags as the
// on-screen buttons and rewrites the car's turning rate every physics step: it steers at its
// aim object "P" n "_Target_Part2" (which rides with the car's path target), avoids what its
// forward rays see, backs up when stuck, gives way to a car pressing on its right side and
// coasts for a moment after a hard contact with a player's car. Difficulty enters only
// through random offsets whose ranges and chances come from the DifficultyManager.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarController;
class DifficultyManager;

class CarAI : public Component {
    TARMAC_COMPONENT(CarAI)

    // Names of the driver's timed sequences.
    static constexpr std::string_view kGiveWaySequence = "Take_Decision_Because_Car_Touch_Other_Car_On_His_Right";
    static constexpr std::string_view kStuckSequence = "WaitBeforeGoBackward";
    static constexpr std::string_view kContactSequence = "WaitAfterContact";

    LayerMask myLayerMask;
    bool b_Pause = false;
    Ref<SceneObject> Target;
    Ref<CarController> carController;
    int CarAIEulerRotation = 70;
    std::string Obstacles = "Null";
    float smoothAvoid = 0;
    bool b_DisableRotation = false;
    bool CheckCarVelocity = false;
    bool CarMoveForward = true;
    bool b_endBackward = false;
    float carWaitBeforeBackwardDuration = 2;
    float carBackwardDuration = 1;
    int HowManyTimeCarCantMove = 0;
    Ref<SceneObject> obj_pivotCheckCarCollisionRearRight;
    Ref<SceneObject> obj_pivotCheckCarCollisionFrontRight;
    bool IsTouchingCar_OnHisRight = false;
    float WaitBeforeTakingDecision = 0;
    Ref<SceneObject> SecondCarOnRight;
    bool allowRandomValues = true;
    int successRate_BestTargetPos = 100;
    float TargetPosMin = -0.15f;
    float TargetPosMax = 0.15f;
    int successRate_BestOffsetSpeed = 100;
    float offsetSpeedMin = -0.15f;
    float offsetSpeedMax = 0;
    int successRate_BestOffsetRandomEulerAngle = 100;
    float offsetRandomEulerAngleMin = -10;
    float offsetRandomEulerAngleMax = 0;
    float offsetRandomEulerAngle = 0;
    float angle = 0;
    bool b_contactWithOtherCar = false;
    float impact = 0;
    Ref<DifficultyManager> difficultyManager;
    float ObstacleDistance = 0;
    float raycastLength = 6;
    Curve curveOvaidObstacle;
    bool b_Impact = false;
    // Seconds raced since "GO!", counted up to the start window (start_gap.hpp).
    float sinceGo = 0;

    static void describe(FieldList<CarAI>& f);
    static void describeMethods(MethodList<CarAI>& m);

    void Start() override;        // first frame of an enabled driver: controller, aim, draws
    void FixedUpdate() override;  // obstacle check, steering, throttle, stuck check
    void OnCollisionEnter(const Collision& collision) override;

    // Copies this car's values of the chosen difficulty level, then draws the random offsets.
    void initRandomValue();
    // Draws the aim, top-speed and turning-rate offsets (when allowRandomValues).
    void F_RandomCarValues();
    void Pause() { b_Pause = !b_Pause; }
    void StopCo() { stopAllSequences(); }
    // 1 when _targetDir lies to the right of _forward about _up, -1 to the left, 0 in line.
    static float AngleDir(Vec3 _forward, Vec3 _targetDir, Vec3 _up);

    // The steps of the physics step, in their order.
    void CheckObstacles();
    void TurnLeftAndRight();
    void Acceleration();
    void CheckCarLocalVelocity();
    // Early in the race, with a car just ahead: the throttle stays off (start_gap.hpp).
    bool keepsRoomAtTheStart() const;
    // Early in the race: no steering towards a car running alongside (start_gap.hpp).
    void keepOffTheCarAlongside(CarController& car) const;

private:
    // The nose's place and turn, read once a step for the obstacle rays and the aim: nothing
    // moves the car between the step's parts.
    struct StepPose {
        bool hasNose = false;
        Vec3 nose{0};
        Quat noseTurn{1, 0, 0, 0};
    };
    StepPose readPose() const;
    void checkObstacles(const StepPose& pose);
    void turnLeftAndRight(const StepPose& pose);
    // Sets the aim object's sideways offset.
    void setAimOffset(float x);
    // A draw: the best value 0 unless a roll of 0..100 beats the success rate.
    float drawOffset(int successRate, float min, float max);
    // Waits `duration` seconds of frames, the clock frozen while paused.
    Sequence pausableWait(float duration);

    Sequence Take_Decision_Because_Car_Touch_Other_Car_On_His_Right();
    Sequence WaitBeforeGoBackward();
    Sequence WaitAfterContact();
};

}  // namespace tarmac
