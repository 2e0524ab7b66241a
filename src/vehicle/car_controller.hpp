#pragma once
// The car: an arcade vehicle on ray-cast wheels. Each physics step `KVR_carV1` reads the
// car's command flags (set alike by keys, pads, on-screen buttons and the CPU driver), holds
// the body on spring-damper wheels and drives, brakes, grips and turns it with direct forces
// and rotations. The rest of the component is the car's life around that step: bindings,
// button hooks, activation, respawn, contacts, sounds, pause and the speed read-out.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/input/key_code.hpp"
#include "vehicle/car_commands.hpp"

namespace tarmac {

class AudioSource;
class BoxCollider;
class Collider;
class Rigidbody;
class SceneObject;
struct Collision;

// Partners written elsewhere (race session, path targets, CPU driver, replication).
class CarAI;
class CarPathFollow;
class Game_Manager;
class respawnOrder;
class TesselBodyView_KVR_Custom;

struct grip_Datas;

class CarController : public Component {
    TARMAC_COMPONENT(CarController)

    // ---- Designer values and state, in the car's declaration order -----------------------
    LayerMask myLayerMask;
    bool b_Pause = false;
    Curve curveRotation;
    Curve curveAcceleration;
    int playerNumber = 0;
    std::string Input_Left = "Left";
    std::string Input_Right = "Right";
    std::string Input_Accelerator = "Vertical";
    std::string Input_Break;
    std::string Respawn;
    KeyCode key_Left = KeyCode::LeftArrow;
    KeyCode key_Right = KeyCode::RightArrow;
    KeyCode key_Up = KeyCode::UpArrow;
    KeyCode key_Down = KeyCode::DownArrow;
    KeyCode key_Respawn = KeyCode::H;
    float MaxSpeed = 3;
    float offsetSpeedDifficultyManager = 0;
    float offsetSpeedForMobile = 0;
    float CarRotationSpeed = 1.5f;
    float offsetRotationForMobile = 0;
    Ref<Rigidbody> rb;
    float springConstant = 0;
    float damperConstant = 0;
    float SpringHeight = 0.11f;
    float restLength = 0;
    float dis = 0.2f;
    float offsetWheelFront = 1;
    float offsetWheelRear = 1;
    Vec3 eulerAngleVelocity{0, 0, 0};
    float Force = 120;
    float BrakeForce = 35;
    Ref<SceneObject> t_ApplyForce;
    float Coeff = 0.15f;
    float refCoeffZ_Min = 0.5f;
    float refCoeffZ_Max = 1.5f;
    float CoeffZWhenCarIsSlow = 10;
    float CoeffZ = 1.5f;
    Vec3 com{0, 0, 0};
    float DirBackward_ = 1;
    int NumberOfWheelThatTouchGround = 0;
    std::vector<Ref<SceneObject>> RayCastWheels;
    std::vector<float> springforce2 = std::vector<float>(4, 0.0f);
    std::vector<float> damperForce2 = std::vector<float>(4, 0.0f);
    std::vector<float> previous_Length2 = std::vector<float>(4, 0.0f);
    std::vector<float> current_Length2 = std::vector<float>(4, 0.0f);
    std::vector<float> springVelocity2 = std::vector<float>(4, 0.0f);
    Ref<SceneObject> frontCapsuleCollider;
    std::vector<Ref<SceneObject>> Wheel_X_Rotate = std::vector<Ref<SceneObject>>(4);
    std::vector<float> Wheel_X_RefLocalPosition;
    std::vector<Ref<SceneObject>> Wheel_Z_Rotate = std::vector<Ref<SceneObject>>(4);
    std::vector<float> tmpAngle = std::vector<float>(4, 0.0f);
    Ref<AudioSource> audio_;
    float MaxAudioPitch = 0.9f;
    Ref<AudioSource> objSkid_Sound;
    Ref<AudioSource> obj_CarImpact_Sound;
    float impactVolumeMax = 0.3f;
    bool Once = false;
    float tmpmulti = 0;
    float tmprotate = 0;
    float Input_Acceleration = 0;
    bool b_btn_Acce = false;
    bool b_btn_Break = false;
    float btn_Rotation = 0;
    bool b_btn_Left = false;
    bool b_btn_Right = false;
    bool b_RespawnMobile = false;
    Ref<CarPathFollow> carPathFollow;
    float timerBeforeRespawn = 0;
    Ref<SceneObject> RespawnCloud;
    bool b_CarIsRespawning = false;
    Ref<SceneObject> Capsule_Rear;
    Ref<SceneObject> Capsule_Front;
    Ref<SceneObject> BodyCollider;
    Ref<BoxCollider> ColliderCarOnBack;
    Ref<SceneObject> Grp_BodyPlusBlobShadow;
    Ref<SceneObject> pivotCarSelection;
    bool b_AutoAcceleration = false;
    bool b_allowRandomCarValue = true;
    Ref<CarAI> carAI;
    float randomSpeedOffset = 0;
    bool b_CarAccelerate = false;
    float tmpFakeBodyRotation = 0;
    float BodyRotationValue = 5;
    bool StopAcceleration = false;
    float Slide_01 = 1;
    float Slide_02 = 0;
    float Slide_03 = 0;
    Curve curve_01;
    float ReachMaxRotation = 0;
    float ReachMaxRotationAcc = 0;
    int turnDirection = 0;
    bool b_CarMoveForward = true;
    float t = 0;
    bool raceIsFinished = false;
    Ref<Game_Manager> gameManager;
    bool b_CountdownActivate = false;
    bool b_MaxAccelerationAfterCountdown = true;
    Vec3 tmpVelocity{0, 0, 0};
    Ref<SceneObject> camTarget;
    bool b_InitInputWhenGameStart = true;
    float GripForward = 1;
    float SlideCoeff = 1;
    float SlideEulerAngleY = 20;
    int LastSuface = 0;
    bool b_UseSlidingSystem = false;
    std::shared_ptr<const grip_Datas> gripSurface;  // the track's table, taken on the first frame
    Ref<respawnOrder> respawnManager;
    bool b_AccelerationImpact = false;
    bool b_IsMine = false;
    Ref<TesselBodyView_KVR_Custom> objTesselManager;
    bool onlineNoFakeRotation = false;
    float offsetRotationWall = 0;

    static void describe(FieldList<CarController>& f);
    static void describeMethods(MethodList<CarController>& m);

    // ---- Engine hooks ------------------------------------------------------------------------
    void Awake() override;        // creation: wheel rest heights, session manager, ownership
    void Start() override;        // first frame: bindings, body, sounds, partners
    void FixedUpdate() override;  // the drive step, unless the sliding system drives the car
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // ---- The drive step --------------------------------------------------------------------
    void KVR_carV1();

    // ---- Bindings --------------------------------------------------------------------------
    // Loads this player's keys and pad names from the settings store and binds the touch layer.
    void UpdateCarInputs();
    // The first key code whose name equals `playerLoad` exactly; KeyCode::None otherwise.
    static KeyCode FindTheKeyCodeUpdate(std::string_view playerLoad);
    // Sets the four pad axis names; the respawn button name is cleared (the fifth is unused).
    void InitPlayerButton(std::string_view _Input_Left, std::string_view _Input_Right,
                          std::string_view _Input_Accelerator, std::string_view _Input_Break,
                          std::string_view _Respawn);

    // ---- On-screen button hooks (they only set flags the drive step reads) ---------------------
    void Btn_AccelerationActivate();
    void Btn_AccelerationDeactivate();
    void Btn_BreakActivate();
    void Btn_BreakDeactivate();
    void Btn_LeftActivate();
    void Btn_LeftDeactivate();
    void Btn_RightActivate();
    void Btn_RightDeactivate();
    void Btn_Respawn();

    // ---- Activation and respawn ------------------------------------------------------------
    // Kinematic body, wheels, colliders and visible body switched off / back on.
    void DeactivateCar();
    void ActivateCar();
    // Queues the car on the checkpoint closest to its path target and starts the respawn.
    void RespawnTheCar();
    // The "Checkpoint" object nearest to the path target; empty when there is none.
    Ref<SceneObject> FindClosestCheckpoint() const;

    // ---- Surfaces --------------------------------------------------------------------------
    // Copies the grip values of the surface under the car when it changed.
    void CheckSurface();

    // ---- Sound and pause -------------------------------------------------------------------
    void InitCarAudioSource();
    // Toggles: keeps or restores the body's velocity and pauses or resumes the three sounds.
    void Pause();

    // ---- Queries ---------------------------------------------------------------------------
    // Speed read-out: |v| / 5 * 220 rounded half to even; a value below 1 shows 0.
    float KVR_KMH() const;
    // Forward component of the velocity in the car's own axes.
    float _localVelovity() const;
    // 1 when _targetDir lies to the right of _forward about _up, -1 to the left, 0 in line.
    static float AngleDir(Vec3 _forward, Vec3 _targetDir, Vec3 _up);

private:
    // Runtime caches of the drive step; a copy starts them afresh.
    drive::Bindings bindings_;
    struct Applied {
        float lean = 0;
        Quat leanRotation{0, 0, 0, 0};
        Vec2 leanBase{0, 0};  // the group's x and y angles the lean was set with
        float steer = 0;
        Quat steerRotation{0, 0, 0, 0};
    };
    Applied applied_;

    bool isOnline() const;
    // Online: this client owns the car's replication view (it simulates the car).
    bool simulatedHere() const;
    Sequence I_ActivateCar();
    Sequence I_AllowRandomCarValue();
    Sequence RepawnInitialization();
    Sequence KVR_I_audioFadeIn();

    // The parts of the drive step, in the order KVR_carV1 runs them. Each is defined in, and
    // called only from, car_drive.cpp (the suspension's parts car_drive_suspension.cpp); inline,
    // so that they fold back into the step and the split adds no call but the suspension's.
    struct DriveStep;
    inline void askForRespawn(const DriveStep& step);
    inline void leanBody(const DriveStep& step);
    void holdOnWheels(const DriveStep& step);  // the suspension
    inline void compressSpring(std::size_t wheel, float distance, float h);
    inline void blendSpringDirection(float speed, bool coasting, float slope, float h);
    inline void checkLanding(const DriveStep& step);
    inline void coastInTheAir(float h);
    inline void dragAndDrive(DriveStep& step);
    inline void driftOnFullLock(const DriveStep& step);
    inline void steerFrontWheels(float h);
    inline void tuneEngine(const DriveStep& step);
    inline float chooseDirection(const DriveStep& step);
    inline void rollOrHold(DriveStep& step);
    inline void spinWheels(float forwardSpeed, float h);
    inline void turnBody(DriveStep& step, float boost);
    inline Quat holdDriftAngle(DriveStep& step, Quat rotation, Quat turn) const;
    inline void countStuckTime(const DriveStep& step, float nowSpeed);
};

}  // namespace tarmac
