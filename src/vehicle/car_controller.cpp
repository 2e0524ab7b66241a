/*
 * Sets a car up, keeps its input bindings and button flags, reacts to contacts, and handles its
 * sounds, pausing and speed queries. Awake prepares the per-wheel lists, and Start then finds the
 * partner components, which the audio setup reads, so the lookups come first. The on-screen button
 * methods just set flags, which the drive commands turn into throttle and steering. FixedUpdate
 * hands each physics step to KVR_carV1 unless the sliding system is in use. Pausing and respawning
 * both concern the body's kinematic state, so Pause checks b_CarIsRespawning before it releases
 * the body.
 */
#include "vehicle/car_controller.hpp"

#include <cmath>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "input/init_mobile_inputs.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"
#include "race/respawn_order.hpp"
#include "race/settings_keys.hpp"
#include "vehicle/descendants.hpp"
#include "vehicle/surface_manager.hpp"

namespace tarmac {

// Lists the fields that scene data can set. The strings are independent of the member names, so a
// renamed member must keep its string for existing data to reach it.
void CarController::describe(FieldList<CarController>& f) {
    // The partners found at start (driver, session manager, queue, replication, surface
    // table) are not data; the path follower may be named, or is taken from the car.
    f.field<&CarController::myLayerMask>("myLayerMask");
    f.field<&CarController::b_Pause>("b_Pause");
    f.field<&CarController::curveRotation>("curveRotation");
    f.field<&CarController::curveAcceleration>("curveAcceleration");
    f.field<&CarController::playerNumber>("playerNumber");
    f.field<&CarController::Input_Left>("Input_Left");
    f.field<&CarController::Input_Right>("Input_Right");
    f.field<&CarController::Input_Accelerator>("Input_Accelerator");
    f.field<&CarController::Input_Break>("Input_Break");
    f.field<&CarController::Respawn>("Respawn");
    f.field<&CarController::key_Left>("key_Left");
    f.field<&CarController::key_Right>("key_Right");
    f.field<&CarController::key_Up>("key_Up");
    f.field<&CarController::key_Down>("key_Down");
    f.field<&CarController::key_Respawn>("key_Respawn");
    f.field<&CarController::MaxSpeed>("MaxSpeed");
    f.field<&CarController::offsetSpeedDifficultyManager>("offsetSpeedDifficultyManager");
    f.field<&CarController::offsetSpeedForMobile>("offsetSpeedForMobile");
    f.field<&CarController::CarRotationSpeed>("CarRotationSpeed");
    f.field<&CarController::offsetRotationForMobile>("offsetRotationForMobile");
    f.field<&CarController::rb>("rb");
    f.field<&CarController::springConstant>("springConstant");
    f.field<&CarController::damperConstant>("damperConstant");
    f.field<&CarController::SpringHeight>("SpringHeight");
    f.field<&CarController::restLength>("restLength");
    f.field<&CarController::dis>("dis");
    f.field<&CarController::offsetWheelFront>("offsetWheelFront");
    f.field<&CarController::offsetWheelRear>("offsetWheelRear");
    f.field<&CarController::eulerAngleVelocity>("eulerAngleVelocity");
    f.field<&CarController::Force>("Force");
    f.field<&CarController::BrakeForce>("BrakeForce");
    f.field<&CarController::t_ApplyForce>("t_ApplyForce");
    f.field<&CarController::Coeff>("Coeff");
    f.field<&CarController::refCoeffZ_Min>("refCoeffZ_Min");
    f.field<&CarController::refCoeffZ_Max>("refCoeffZ_Max");
    f.field<&CarController::CoeffZWhenCarIsSlow>("CoeffZWhenCarIsSlow");
    f.field<&CarController::CoeffZ>("CoeffZ");
    f.field<&CarController::com>("com");
    f.field<&CarController::DirBackward_>("DirBackward_");
    f.field<&CarController::NumberOfWheelThatTouchGround>("NumberOfWheelThatTouchGround");
    f.field<&CarController::RayCastWheels>("RayCastWheels");
    f.field<&CarController::springforce2>("springforce2");
    f.field<&CarController::damperForce2>("damperForce2");
    f.field<&CarController::previous_Length2>("previous_Length2");
    f.field<&CarController::current_Length2>("current_Length2");
    f.field<&CarController::springVelocity2>("springVelocity2");
    f.field<&CarController::frontCapsuleCollider>("frontCapsuleCollider");
    f.field<&CarController::Wheel_X_Rotate>("Wheel_X_Rotate");
    f.field<&CarController::Wheel_X_RefLocalPosition>("Wheel_X_RefLocalPosition");
    f.field<&CarController::Wheel_Z_Rotate>("Wheel_Z_Rotate");
    f.field<&CarController::tmpAngle>("tmpAngle");
    f.field<&CarController::audio_>("audio_");
    f.field<&CarController::MaxAudioPitch>("MaxAudioPitch");
    f.field<&CarController::objSkid_Sound>("objSkid_Sound");
    f.field<&CarController::obj_CarImpact_Sound>("obj_CarImpact_Sound");
    f.field<&CarController::impactVolumeMax>("impactVolumeMax");
    f.field<&CarController::Once>("Once");
    f.field<&CarController::tmpmulti>("tmpmulti");
    f.field<&CarController::tmprotate>("tmprotate");
    f.field<&CarController::Input_Acceleration>("Input_Acceleration");
    f.field<&CarController::b_btn_Acce>("b_btn_Acce");
    f.field<&CarController::b_btn_Break>("b_btn_Break");
    f.field<&CarController::btn_Rotation>("btn_Rotation");
    f.field<&CarController::b_btn_Left>("b_btn_Left");
    f.field<&CarController::b_btn_Right>("b_btn_Right");
    f.field<&CarController::b_RespawnMobile>("b_RespawnMobile");
    f.field<&CarController::carPathFollow>("carPathFollow");
    f.field<&CarController::timerBeforeRespawn>("timerBeforeRespawn");
    f.field<&CarController::RespawnCloud>("RespawnCloud");
    f.field<&CarController::b_CarIsRespawning>("b_CarIsRespawning");
    f.field<&CarController::Capsule_Rear>("Capsule_Rear");
    f.field<&CarController::Capsule_Front>("Capsule_Front");
    f.field<&CarController::BodyCollider>("BodyCollider");
    f.field<&CarController::ColliderCarOnBack>("ColliderCarOnBack");
    f.field<&CarController::Grp_BodyPlusBlobShadow>("Grp_BodyPlusBlobShadow");
    f.field<&CarController::pivotCarSelection>("pivotCarSelection");
    f.field<&CarController::b_AutoAcceleration>("b_AutoAcceleration");
    f.field<&CarController::b_allowRandomCarValue>("b_allowRandomCarValue");
    f.field<&CarController::randomSpeedOffset>("randomSpeedOffset");
    f.field<&CarController::b_CarAccelerate>("b_CarAccelerate");
    f.field<&CarController::tmpFakeBodyRotation>("tmpFakeBodyRotation");
    f.field<&CarController::BodyRotationValue>("BodyRotationValue");
    f.field<&CarController::StopAcceleration>("StopAcceleration");
    f.field<&CarController::Slide_01>("Slide_01");
    f.field<&CarController::Slide_02>("Slide_02");
    f.field<&CarController::Slide_03>("Slide_03");
    f.field<&CarController::curve_01>("curve_01");
    f.field<&CarController::ReachMaxRotation>("ReachMaxRotation");
    f.field<&CarController::ReachMaxRotationAcc>("ReachMaxRotationAcc");
    f.field<&CarController::turnDirection>("turnDirection");
    f.field<&CarController::b_CarMoveForward>("b_CarMoveForward");
    f.field<&CarController::t>("t");
    f.field<&CarController::raceIsFinished>("raceIsFinished");
    f.field<&CarController::b_CountdownActivate>("b_CountdownActivate");
    f.field<&CarController::b_MaxAccelerationAfterCountdown>("b_MaxAccelerationAfterCountdown");
    f.field<&CarController::tmpVelocity>("tmpVelocity");
    f.field<&CarController::camTarget>("camTarget");
    f.field<&CarController::b_InitInputWhenGameStart>("b_InitInputWhenGameStart");
    f.field<&CarController::GripForward>("GripForward");
    f.field<&CarController::SlideCoeff>("SlideCoeff");
    f.field<&CarController::SlideEulerAngleY>("SlideEulerAngleY");
    f.field<&CarController::LastSuface>("LastSuface");
    f.field<&CarController::b_UseSlidingSystem>("b_UseSlidingSystem");
    f.field<&CarController::b_AccelerationImpact>("b_AccelerationImpact");
    f.field<&CarController::b_IsMine>("b_IsMine");
    f.field<&CarController::onlineNoFakeRotation>("onlineNoFakeRotation");
    f.field<&CarController::offsetRotationWall>("offsetRotationWall");
}

// Makes these methods reachable by name, for example from a button in the scene data. As with the
// fields, the string is the name that counts, not the C++ identifier.
void CarController::describeMethods(MethodList<CarController>& m) {
    m.method<&CarController::Btn_AccelerationActivate>("Btn_AccelerationActivate");
    m.method<&CarController::Btn_AccelerationDeactivate>("Btn_AccelerationDeactivate");
    m.method<&CarController::Btn_BreakActivate>("Btn_BreakActivate");
    m.method<&CarController::Btn_BreakDeactivate>("Btn_BreakDeactivate");
    m.method<&CarController::Btn_LeftActivate>("Btn_LeftActivate");
    m.method<&CarController::Btn_LeftDeactivate>("Btn_LeftDeactivate");
    m.method<&CarController::Btn_RightActivate>("Btn_RightActivate");
    m.method<&CarController::Btn_RightDeactivate>("Btn_RightDeactivate");
    m.method<&CarController::Btn_Respawn>("Btn_Respawn");
    m.method<&CarController::UpdateCarInputs>("UpdateCarInputs");
    m.method<&CarController::RespawnTheCar>("RespawnTheCar");
    m.method<&CarController::CheckSurface>("CheckSurface");
    m.method<&CarController::Pause>("Pause");
}

namespace {

// This computer's player in an online race; nullptr before the lobby's login.
const std::string* localNickName() {
    const carListQXN_KVR* roster = carListQXN_KVR::instance.get();
    // Points into the roster itself, so the result follows later changes of the name and must not
    // be kept longer than the roster lives.
    return roster ? &roster->playerNameThisComputer : nullptr;
}

// Online: this computer's player owns the car that `view` replicates.
bool ownedHere(const TesselBodyView_KVR_Custom* view) {
    const std::string* nickName = localNickName();
    // A car without replication, or a call before the roster exists, counts as not owned.
    return view && nickName && view->returnOwnerNickName() == *nickName;
}

// The touch layer on "Canvas_MobileButtons" drives `car` from now on.
void bindTouchControls(const Scene& scene, SceneObject& car) {
    if (auto canvas = scene.find("Canvas_MobileButtons"))
        if (auto* mobile = canvas->get<InitMobileInputs>()) mobile->F_InitMobileButtons(car);
}

}  // namespace

// The stored mode is read on every call, so a change of mode takes effect without any flag to
// refresh here.
bool CarController::isOnline() const { return storedGameMode(engine()) == GameMode::OnlineMultiPlayer; }

// Stays false until Start has found a replication component, and for a car that has none.
bool CarController::simulatedHere() const { return objTesselManager && objTesselManager->returnIsMine(); }

// ---- Creation and first frame ------------------------------------------------------------

void CarController::Awake() {
    // A missing wheel still adds an entry, 0, so that the index of each later wheel matches its
    // place in Wheel_X_Rotate.
    for (const auto& wheel : Wheel_X_Rotate)
        Wheel_X_RefLocalPosition.push_back(wheel ? wheel->transform().localPosition().y : 0.0f);
    // The drive step indexes the per-wheel state by wheel: one entry per wheel ray at least.
    const std::size_t wheels = RayCastWheels.size();
    // Lists are only lengthened, never cut, so values from the data survive. With 4 wheel rays, a
    // list of 2 entries keeps both and gains two zeros.
    for (auto* perWheel : {&springforce2, &damperForce2, &previous_Length2, &current_Length2, &springVelocity2})
        if (perWheel->size() < wheels) perWheel->resize(wheels, 0.0f);
    // There may be fewer wheel objects than wheel rays, so the reference heights need the same
    // padding.
    if (Wheel_X_RefLocalPosition.size() < wheels) Wheel_X_RefLocalPosition.resize(wheels, 0.0f);
    if (tmpAngle.size() < 2) tmpAngle.resize(2, 0.0f);

    if (auto manager = scene().find("Game_Manager")) {
        gameManager = manager->get<Game_Manager>();
        // Without a session manager the countdown flag keeps the value from the data.
        if (gameManager) b_CountdownActivate = gameManager->b_UseCountdown;
    }
    // Offline, every car belongs to this computer. Online the flag is left as it is here.
    if (!isOnline()) b_IsMine = true;
}

// The order matters: the driver, the replication and the real sound sources must be in place
// before InitCarAudioSource, and the fade-in comes last because it starts the engine sound that
// the setup has just adjusted.
void CarController::Start() {
    if (b_InitInputWhenGameStart) UpdateCarInputs();

    rb = get<Rigidbody>();
    // The template names the objects of the three sounds; their first source is the one used.
    for (auto* sound : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound})
        if (*sound) *sound = (*sound)->object().get<AudioSource>();

    carAI = get<CarAI>();
    // A car with an active driver accelerates by itself. The flag is only ever raised here, so a
    // value of true from the data stays for a car without a driver.
    if (carAI && carAI->enabled()) b_AutoAcceleration = true;
    // A path follower named in the data takes precedence over the one on the car.
    if (!carPathFollow) carPathFollow = get<CarPathFollow>();

    // The last "Tessel" that carries a replication wins; one without it provides none.
    forEachDescendant(object(), [&](SceneObject& o) {
        // The search goes through the whole subtree, because the replication sits on a child
        // object and not on the car itself.
        if (o.name() != "Tessel") return;
        if (auto* replication = o.get<TesselBodyView_KVR_Custom>()) objTesselManager = replication;
    });

    // Needs carAI and objTesselManager from above: with either still unset, a CPU car or an online
    // player's own car would get the wrong sound blend.
    InitCarAudioSource();

    // The surface table is optional; without the object or its component gripSurface is left
    // untouched.
    if (auto surfaces = scene().find("Surface_Manager"))
        if (auto* manager = surfaces->get<SurfaceManager>()) gripSurface = manager->table();
    if (auto queue = scene().find("RespawnOrderList")) respawnManager = queue->get<respawnOrder>();

    startSequence("KVR_I_audioFadeIn", KVR_I_audioFadeIn());
}

void CarController::FixedUpdate() {
    // The sliding system replaces the normal drive step entirely, so no part of KVR_carV1 runs
    // while it is on.
    if (b_UseSlidingSystem) return;
    KVR_carV1();
}

// ---- Bindings ----------------------------------------------------------------------------

void CarController::UpdateCarInputs() {
    // Read once, so that the choice of bindings and the choice of touch target below agree within
    // one call.
    const bool online = isOnline();
    if (auto* store = engine().service<SettingsStore>()) {
        // Online there is one player per computer, who uses the bindings of player 1 whatever
        // number the car carries. Without a settings store the bindings from the data remain in
        // force.
        const int n = online ? 1 : playerNumber;
        using namespace keys;
        Input_Left = store->getString(binding(n, device::Pad, action::Left));
        Input_Right = store->getString(binding(n, device::Pad, action::Right));
        Input_Accelerator = store->getString(binding(n, device::Pad, action::Acceleration));
        Input_Break = store->getString(binding(n, device::Pad, action::Break));
        Respawn = store->getString(binding(n, device::Pad, action::Respawn));
        // Keys are stored by name and turned into codes here, while pad bindings stay names and
        // are resolved when the devices are read.
        key_Left = FindTheKeyCodeUpdate(store->getString(binding(n, device::Desktop, action::Left)));
        key_Right = FindTheKeyCodeUpdate(store->getString(binding(n, device::Desktop, action::Right)));
        key_Up = FindTheKeyCodeUpdate(store->getString(binding(n, device::Desktop, action::Acceleration)));
        key_Down = FindTheKeyCodeUpdate(store->getString(binding(n, device::Desktop, action::Break)));
        key_Respawn = FindTheKeyCodeUpdate(store->getString(binding(n, device::Desktop, action::Respawn)));
    }
    // This part does not depend on the settings store. Online, the car that gets the touch
    // controls may be a different one from the car this method was called on.
    if (online) {
        // The touch controls drive the car of the online race that this computer's player owns.
        auto manager = scene().find("GM_Tessel");
        const auto* race = manager ? manager->get<GameManager_KVR_Tessel>() : nullptr;
        const std::string* nickName = localNickName();
        if (race && nickName)
            if (CarController* mine = race->carOf(*nickName)) bindTouchControls(scene(), mine->object());
    } else if (playerNumber == 1) {
        // Offline only player 1 gets the touch layer; for other player numbers nothing is bound.
        bindTouchControls(scene(), object());
    }
}

// Compares the stored name with each known key name in turn. The match is exact, including upper
// and lower case, and the first one wins.
KeyCode CarController::FindTheKeyCodeUpdate(std::string_view playerLoad) {
    for (KeyCode code : allKeyCodes())
        if (keyName(code) == playerLoad) return code;
    // An empty or unknown name ends here, so the action is left without a key.
    return KeyCode::None;
}

// Replaces the pad bindings alone; the keyboard codes keep their values.
void CarController::InitPlayerButton(std::string_view _Input_Left, std::string_view _Input_Right,
                                     std::string_view _Input_Accelerator, std::string_view _Input_Break,
                                     std::string_view /*_Respawn*/) {
    Input_Left = _Input_Left;
    Input_Right = _Input_Right;
    Input_Accelerator = _Input_Accelerator;
    Input_Break = _Input_Break;
    Respawn.clear();
}

// ---- On-screen buttons -------------------------------------------------------------------

void CarController::Btn_AccelerationActivate() {
    // Both pedal flags are written, so a press of the accelerator ends a brake press that is still
    // held.
    b_btn_Acce = true;
    b_btn_Break = false;
}
// Letting go of either pedal clears both flags, after which the car coasts until the next press,
// unless a key or pad axis is held.
void CarController::Btn_AccelerationDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}
// Leaves b_btn_Acce alone. While both flags are set, applyThrottle takes its accelerating branch.
void CarController::Btn_BreakActivate() { b_btn_Break = true; }
void CarController::Btn_BreakDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}
// The newest steering press wins because it clears the opposite flag.
void CarController::Btn_LeftActivate() {
    b_btn_Left = true;
    b_btn_Right = false;
}
// Clears its own side only. If left is held, right is pressed and left is then released, the right
// flag survives and the car keeps steering right.
void CarController::Btn_LeftDeactivate() { b_btn_Left = false; }
void CarController::Btn_RightActivate() {
    b_btn_Left = false;
    b_btn_Right = true;
}
void CarController::Btn_RightDeactivate() { b_btn_Right = false; }
void CarController::Btn_Respawn() {
    // Leaves a request in b_RespawnMobile instead of respawning at once. Requests are dropped
    // after the finish, during the countdown and while a respawn is already under way.
    if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}

// ---- Contacts ----------------------------------------------------------------------------

void CarController::OnTriggerEnter(Collider& other) {
    // The tag has to equal kRespawnZoneTag, which the track scenes use for their respawn zones.
    if (other.object().compareTag("RespawnZone")) RespawnTheCar();
}

// Sets the impact volume from the speed of the contact and then plays the sound. Contacts without
// an object, or a car without an impact sound, are ignored.
void CarController::OnCollisionEnter(const Collision& collision) {
    if (!obj_CarImpact_Sound || !collision.object) return;
    AudioSource& sound = *obj_CarImpact_Sound;
    // The length covers all directions, so a glancing contact at high speed counts as much as a
    // head-on one.
    const float r = glm::length(collision.relativeVelocity);
    if (collision.object->compareTag("Car")) {
        // Against another car the volume grows up to speed 5 and stays level from there: speed 4
        // gives 0.8 of impactVolumeMax, and at 5 the two formulas meet at the full value.
        sound.volume = r >= 5 ? impactVolumeMax : impactVolumeMax * r * 0.2f;
    } else if (r < 5) {
        // Scenery sounds half as loud as a car at the same speed: speed 4 gives 0.4 of
        // impactVolumeMax.
        sound.volume = impactVolumeMax * r * 0.1f;
    } else {
        return;  // a hard hit on scenery: the impact reaction decides
    }
    // A sound still playing is not restarted, so a row of quick contacts does not stutter. It does
    // take on the new volume set above.
    if (!sound.isPlaying()) sound.Play();
}

// ---- Sound and pause ---------------------------------------------------------------------

void CarController::InitCarAudioSource() {
    // In a scene with the main menu's camera the engine sound is left as it is, so a car shown
    // there can stay muted.
    if (audio_ && !scene().findWithTag("CameraMainMenu")) audio_->mute = false;
    // The local human's car has no active driver; online, this computer's player owns it too.
    const bool humanDriven = !(carAI && carAI->enabled());
    // Online, a car without an active driver may be another player's, so ownership decides as
    // well. Before the login no car counts as the local player's.
    const bool localHuman = humanDriven && (!isOnline() || ownedHere(objTesselManager.get()));
    // Each source is optional and is checked by itself. The local player's car gets lower blends
    // than other cars, and its skid sound goes all the way to 0.
    if (audio_) audio_->spatialBlend = localHuman ? 0.25f : 1.0f;
    if (objSkid_Sound) objSkid_Sound->spatialBlend = localHuman ? 0.0f : 1.0f;
    if (obj_CarImpact_Sound) obj_CarImpact_Sound->spatialBlend = localHuman ? 0.25f : 1.0f;
}

// Raises the engine sound from silence to the volume it had when the sequence began. At 0.2 per
// second a target of 0.5 takes 2.5 seconds of unpaused time.
Sequence CarController::KVR_I_audioFadeIn() {
    if (!audio_) co_return;
    // Must be read before the volume is set to 0, or the target would be lost.
    const float target = audio_->volume;
    audio_->volume = 0;
    audio_->Play();
    // The exact comparison ends the loop because moveTowards stops on the target instead of
    // passing it. The source is checked again on each round, since it can disappear while the
    // sequence waits.
    while (audio_ && audio_->volume != target) {
        co_await nextFrame();
        // While paused the sequence keeps waiting frame by frame but holds the volume, so the fade
        // resumes where it stopped.
        if (audio_ && !b_Pause) audio_->volume = moveTowards(audio_->volume, target, time().deltaTime * 0.2f);
    }
    co_await nextFrame();
}

// Works as a toggle: the first call freezes the car and its sounds, the next one releases them.
// Callers must therefore pair their calls.
void CarController::Pause() {
    if (!b_Pause) {
        if (rb) {
            // The velocity is saved before the body turns kinematic, so that the car can go on at
            // the same speed and in the same direction afterwards.
            tmpVelocity = rb->velocity();
            rb->setKinematic(true);
        }
        for (auto* sound : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound})
            if (*sound) (*sound)->Pause();
        b_Pause = true;
    } else {
        b_Pause = false;
        for (auto* sound : {&audio_, &objSkid_Sound, &obj_CarImpact_Sound})
            if (*sound) (*sound)->UnPause();
        // A car paused in the middle of a respawn stays kinematic, and its saved velocity is not
        // restored, so the respawn keeps control of the body.
        if (rb && !b_CarIsRespawning) {
            // The body has to be dynamic again before it is given its velocity.
            rb->setKinematic(false);
            rb->setVelocity(tmpVelocity);
        }
    }
}

// ---- Queries -----------------------------------------------------------------------------

float CarController::KVR_KMH() const {
    // Uses the full velocity, so sliding sideways and falling count too. Without a body the speed
    // is 0.
    const float speed = rb ? glm::length(rb->velocity()) : 0.0f;
    // The display scale is 44 per unit of speed: 2.5 shows as 110 and 5 as 220.
    const float kmh = speed / 5.0f * 220.0f;
    if (kmh < 1) return 0;  // a crawl shows 0, not 1
    return std::nearbyint(kmh);  // ties to even
}

float CarController::_localVelovity() const {
    if (!rb) return 0;
    // Turned into the car's own axes, z is the signed speed along its length: positive along the
    // local z axis, negative against it, with sideways motion left out.
    return transform().inverseTransformDirection(rb->velocity()).z;
}

// Tells on which side of _forward the target lies, seen about _up, from the sign of a triple
// product. With forward (0,0,1) and up (0,1,0), a target at (1,0,0) gives 1 and one at (-1,0,0)
// gives -1.
float CarController::AngleDir(Vec3 _forward, Vec3 _targetDir, Vec3 _up) {
    const float d = glm::dot(glm::cross(_forward, _targetDir), _up);
    if (d > 0) return 1;
    if (d < 0) return -1;
    // A target straight ahead or straight behind has no side, and neither has a zero vector.
    return 0;
}

}  // namespace tarmac
