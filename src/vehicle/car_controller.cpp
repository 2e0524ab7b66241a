#include "vehicle/car_controller.hpp"

namespace tarmac {

void CarController::describe(FieldList<CarController>& /*f*/) {}
void CarController::describeMethods(MethodList<CarController>& /*m*/) {}

void CarController::Awake() {}
void CarController::Start() {}
void CarController::FixedUpdate() {
    if (b_UseSlidingSystem) return;
    KVR_carV1();
}
void CarController::OnTriggerEnter(Collider& /*other*/) {}
void CarController::OnCollisionEnter(const Collision& /*collision*/) {}

void CarController::KVR_carV1() {}  // TODO: the drive step

void CarController::UpdateCarInputs() {}
KeyCode CarController::FindTheKeyCodeUpdate(std::string_view playerLoad) { return keyCodeFromName(playerLoad); }
void CarController::InitPlayerButton(std::string_view _Input_Left, std::string_view _Input_Right,
                                     std::string_view _Input_Accelerator, std::string_view _Input_Break,
                                     std::string_view /*_Respawn*/) {
    Input_Left = _Input_Left;
    Input_Right = _Input_Right;
    Input_Accelerator = _Input_Accelerator;
    Input_Break = _Input_Break;
    Respawn.clear();
}

void CarController::Btn_AccelerationActivate() {}
void CarController::Btn_AccelerationDeactivate() {}
void CarController::Btn_BreakActivate() {}
void CarController::Btn_BreakDeactivate() {}
void CarController::Btn_LeftActivate() {}
void CarController::Btn_LeftDeactivate() {}
void CarController::Btn_RightActivate() {}
void CarController::Btn_RightDeactivate() {}
void CarController::Btn_Respawn() {}

void CarController::DeactivateCar() {}
void CarController::ActivateCar() {}
void CarController::RespawnTheCar() {}
Ref<SceneObject> CarController::FindClosestCheckpoint() const { return {}; }
void CarController::CheckSurface() {}
void CarController::InitCarAudioSource() {}
void CarController::Pause() {}
float CarController::KVR_KMH() const { return 0; }
float CarController::_localVelovity() const { return 0; }
float CarController::AngleDir(Vec3 _forward, Vec3 _targetDir, Vec3 _up) {
    const float d = glm::dot(glm::cross(_forward, _targetDir), _up);
    return d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
}

Sequence CarController::I_ActivateCar() { co_return; }
Sequence CarController::I_AllowRandomCarValue() { co_return; }
Sequence CarController::RepawnInitialization() { co_return; }
Sequence CarController::KVR_I_audioFadeIn() { co_return; }

}  // namespace tarmac
