// CarAI: designer fields, the first frame, the difficulty values and the random draws, and
// the reaction to a hard contact with a player's car.
#include "ai/car_ai.hpp"

#include <string>

#include "ai/difficulty_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/collision.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

// The field names are strings separate from the member pointers, so renaming a member does not
// rename its field.
void CarAI::describe(FieldList<CarAI>& f) {
    f.field<&CarAI::myLayerMask>("myLayerMask");
    f.field<&CarAI::b_Pause>("b_Pause");
    f.field<&CarAI::Target>("Target");
    f.field<&CarAI::carController>("carController");
    f.field<&CarAI::CarAIEulerRotation>("CarAIEulerRotation");
    f.field<&CarAI::Obstacles>("Obstacles");
    f.field<&CarAI::smoothAvoid>("smoothAvoid");
    f.field<&CarAI::b_DisableRotation>("b_DisableRotation");
    f.field<&CarAI::CheckCarVelocity>("CheckCarVelocity");
    f.field<&CarAI::CarMoveForward>("CarMoveForward");
    f.field<&CarAI::b_endBackward>("b_endBackward");
    f.field<&CarAI::carWaitBeforeBackwardDuration>("carWaitBeforeBackwardDuration");
    f.field<&CarAI::carBackwardDuration>("carBackwardDuration");
    f.field<&CarAI::HowManyTimeCarCantMove>("HowManyTimeCarCantMove");
    f.field<&CarAI::obj_pivotCheckCarCollisionRearRight>("obj_pivotCheckCarCollisionRearRight");
    f.field<&CarAI::obj_pivotCheckCarCollisionFrontRight>("obj_pivotCheckCarCollisionFrontRight");
    f.field<&CarAI::IsTouchingCar_OnHisRight>("IsTouchingCar_OnHisRight");
    f.field<&CarAI::WaitBeforeTakingDecision>("WaitBeforeTakingDecision");
    f.field<&CarAI::SecondCarOnRight>("SecondCarOnRight");
    f.field<&CarAI::allowRandomValues>("allowRandomValues");
    f.field<&CarAI::successRate_BestTargetPos>("successRate_BestTargetPos");
    f.field<&CarAI::TargetPosMin>("TargetPosMin");
    f.field<&CarAI::TargetPosMax>("TargetPosMax");
    f.field<&CarAI::successRate_BestOffsetSpeed>("successRate_BestOffsetSpeed");
    f.field<&CarAI::offsetSpeedMin>("offsetSpeedMin");
    f.field<&CarAI::offsetSpeedMax>("offsetSpeedMax");
    f.field<&CarAI::successRate_BestOffsetRandomEulerAngle>("successRate_BestOffsetRandomEulerAngle");
    f.field<&CarAI::offsetRandomEulerAngleMin>("offsetRandomEulerAngleMin");
    f.field<&CarAI::offsetRandomEulerAngleMax>("offsetRandomEulerAngleMax");
    f.field<&CarAI::offsetRandomEulerAngle>("offsetRandomEulerAngle");
    f.field<&CarAI::angle>("angle");
    f.field<&CarAI::b_contactWithOtherCar>("b_contactWithOtherCar");
    f.field<&CarAI::impact>("impact");
    f.field<&CarAI::difficultyManager>("difficultyManager");
    f.field<&CarAI::ObstacleDistance>("ObstacleDistance");
    f.field<&CarAI::raycastLength>("raycastLength");
    f.field<&CarAI::curveOvaidObstacle>("curveOvaidObstacle");
    f.field<&CarAI::b_Impact>("b_Impact");
}

void CarAI::describeMethods(MethodList<CarAI>& m) {
    m.method<&CarAI::Pause>("Pause");
    m.method<&CarAI::StopCo>("StopCo");
    m.method<&CarAI::F_RandomCarValues>("F_RandomCarValues");
}

// The controller must be found first: its player number forms the name of the aim object,
// "P2_Target_Part2" for player 2, and selects the difficulty entry. Without a controller the
// number is 0. Target is replaced only when the search succeeds, so an aim set earlier survives a
// miss.
void CarAI::Start() {
    carController = get<CarController>();
    const int n = carController ? carController->playerNumber : 0;
    if (auto aim = scene().find("P" + std::to_string(n) + "_Target_Part2")) Target = aim;
    initRandomValue();
}

void CarAI::initRandomValue() {
    if (auto manager = scene().find("Game_Manager")) difficultyManager = manager->get<DifficultyManager>();
    // Player 1 leaves here, as does a car without a controller or manager, so neither the copying
    // nor the random draws below take place for them.
    if (!difficultyManager || !carController || carController->playerNumber == 1) return;

    const auto* store = engine().service<SettingsStore>();
    // Without a settings service the first difficulty level is used.
    const int level = store ? store->getInt(keys::DifficultyChoise) : 0;
    // The difficulty lists start with player 2 at index 0, so player 4 reads entry 2. A player
    // number of 0 gives -2, which the check below rejects.
    const int car = carController->playerNumber - 2;
    const auto& levels = difficultyManager->difficulties;
    // Both numbers are checked while still signed; a negative one cast to size_t would become a
    // huge index.
    if (level < 0 || level >= static_cast<int>(levels.size()) || car < 0) {
        log().warning("KVR Creator : DifficultyManager has no level " + std::to_string(level) + " for car " +
                      std::to_string(carController->playerNumber));
    } else {
        const _difficulties& values = levels[static_cast<std::size_t>(level)];
        const auto i = static_cast<std::size_t>(car);
        bool complete = true;
        // Each value is copied when its list reaches this car; the template's value stays otherwise.
        auto copy = [&](const auto& list, auto& into) {
            if (i < list.size()) into = list[i];
            else complete = false;
        };
        copy(values.addGlobalSpeedOffset, carController->offsetSpeedDifficultyManager);
        copy(values.waypointSuccesRate, successRate_BestTargetPos);
        copy(values.waypointMinTarget, TargetPosMin);
        copy(values.waypointMaxTarget, TargetPosMax);
        copy(values.speedSuccesRate, successRate_BestOffsetSpeed);
        // Speed and rotation supply only the lower end of their ranges; the upper ends keep the
        // values set on this component, 0 by default. The waypoint lists above supply both ends.
        copy(values.speedOffset, offsetSpeedMin);
        copy(values.rotationSuccesRate, successRate_BestOffsetRandomEulerAngle);
        copy(values.rotationOffset, offsetRandomEulerAngleMin);
        if (!complete)
            log().warning("KVR Creator : DifficultyManager level " + std::to_string(level) +
                          " lists too few entries for car " + std::to_string(carController->playerNumber));
    }
    // Reached after a warning too, so a car with a missing level or short lists still draws, using
    // whatever values it already had.
    F_RandomCarValues();
}

// A success rate of 70 returns 0 for a roll of 70 and a random offset for a roll of 71. At 100 no
// roll is high enough and the result is always 0, so a higher rate means a more exact driver. The
// second random number is drawn only when the roll beats the rate, so the rate also changes how
// many numbers are taken from the generator.
float CarAI::drawOffset(int successRate, float min, float max) {
    const int a = random().range(0, 100);
    return a > successRate ? random().range(min, max) : 0.0f;
}

// Sets the whole local position, so any height or forward offset the aim had relative to its
// parent is reset to 0.
void CarAI::setAimOffset(float x) {
    if (Target) Target->transform().setLocalPosition(Vec3(x, 0, 0));
}

// Each draw replaces the previous offset and does not add to it, so this can be called repeatedly
// without drift. When random values are off it returns at once and the earlier offsets stay in
// force.
void CarAI::F_RandomCarValues() {
    if (!allowRandomValues) return;
    setAimOffset(drawOffset(successRate_BestTargetPos, TargetPosMin, TargetPosMax));
    const float speed = drawOffset(successRate_BestOffsetSpeed, offsetSpeedMin, offsetSpeedMax);
    if (carController) carController->randomSpeedOffset = speed;
    // This is added to CarAIEulerRotation when steering: a draw of -10 turns the default rate of
    // 70 into 60, so the car corners more slowly.
    offsetRandomEulerAngle =
        drawOffset(successRate_BestOffsetRandomEulerAngle, offsetRandomEulerAngleMin, offsetRandomEulerAngleMax);
}

// The sign comes from the cross product measured along the up axis. Forward (0, 0, 1) and target
// (1, 0, 0) give (0, 1, 0), and with up (0, 1, 0) the result is 1. Only an exact 0 counts as in
// line, which includes a target straight behind; the steering code adds its own dead zone of 2
// degrees.
float CarAI::AngleDir(Vec3 _forward, Vec3 _targetDir, Vec3 _up) {
    const float d = glm::dot(glm::cross(_forward, _targetDir), _up);
    if (d > 0) return 1;
    if (d < 0) return -1;
    return 0;
}

void CarAI::OnCollisionEnter(const Collision& collision) {
    // Only a driving CPU car reacts: a player's car keeps its own commands.
    if (!isActiveAndEnabled() || !collision.object) return;
    const float speed = glm::length(collision.relativeVelocity);
    // A contact at exactly 1.5 or slower is ignored, and so is any new contact while the reaction
    // to an earlier one is still marked as running.
    if (speed <= 1.5f || !collision.object->compareTag("Car") || b_contactWithOtherCar) return;
    // A car whose driver component is present but disabled passes this test and is treated as a
    // player's car, so the check needs the enabled state and not just the component.
    const CarAI* other = collision.object->getInParent<CarAI>(true);
    if (other && other->isActiveAndEnabled()) return;  // two CPU cars just bump

    stopSequence(kContactSequence);
    // While this flag is set, Acceleration() returns early and steering only refreshes the angle.
    // The throttle and brake flags cleared below therefore stay off and the car coasts; without it
    // the next physics step would press one of them again.
    b_contactWithOtherCar = true;
    if (carController) {
        carController->b_btn_Acce = false;
        carController->b_btn_Break = false;
    }
    // Stored before the sequence starts, so the speed of this contact is already in place when it
    // runs.
    impact = speed;
    startSequence(kContactSequence, WaitAfterContact());
}

}  // namespace tarmac
