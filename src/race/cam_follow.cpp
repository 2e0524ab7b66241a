/*
 * Moves the camera behind its target on each physics step. FixedUpdate keeps no state of its own:
 * it reads the camera's current heading and height back from the transform, moves both part of the
 * way to the target's, then sets the position and turns to the target. Start or one of the
 * InitCamera methods supplies the target; without one, or while paused, the camera stays where it
 * is.
 */
#include "race/cam_follow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac {

void Cam_Follow::describe(FieldList<Cam_Follow>& f) {
    f.field<&Cam_Follow::target>("target");
    f.field<&Cam_Follow::distance>("distance");
    f.field<&Cam_Follow::height>("height");
    f.field<&Cam_Follow::rotationDamping>("rotationDamping");
    f.field<&Cam_Follow::heightDamping>("heightDamping");
    f.field<&Cam_Follow::b_Pause>("b_Pause");
    f.field<&Cam_Follow::b_Find_Target_Automatically>("b_Find_Target_Automatically");
}

void Cam_Follow::describeMethods(MethodList<Cam_Follow>& m) { m.method<&Cam_Follow::Pause>("Pause"); }

void Cam_Follow::Start() {
    if (!b_Find_Target_Automatically) return;
    // Every car in turn: the last one found wins.
    for (const auto& car : scene().findAllWithTag("Car"))
        if (auto* controller = car ? car->get<CarController>() : nullptr) target = controller->camTarget;
}

float Cam_Follow::lerpAngle(float from, float to, float fraction) {
    // From 350 to 10 the difference of -340 becomes 20, so half way gives 360 and the full way
    // 370: the turn is the short one, but the result is not wrapped back below 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta < 0) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return from + delta * std::clamp(fraction, 0.0f, 1.0f);
}

void Cam_Follow::FixedUpdate() {
    SceneObject* followed = target.get();
    if (b_Pause || !followed) return;
    const float dt = time().deltaTime;
    const Transform& aim = followed->transform();
    const Vec3 aimPosition = aim.position();

    const float wantedHeading = aim.eulerAngles().y;
    const float wantedHeight = aimPosition.y + height;
    Transform& self = transform();
    // With damping 3 and a step of 0.02 s the fraction is 0.06, so a 90 degree gap closes by 5.4
    // degrees. The clamp in lerpAngle keeps a long step from overshooting.
    const float heading = lerpAngle(self.eulerAngles().y, wantedHeading, rotationDamping * dt);
    const float currentHeight = self.position().y;
    const float cameraHeight =
        currentHeight + (wantedHeight - currentHeight) * std::clamp(heightDamping * dt, 0.0f, 1.0f);

    const float radians = glm::radians(heading);
    const Vec3 behind{std::sin(radians), 0.0f, std::cos(radians)};  // the heading's forward, flat
    Vec3 position = aimPosition - behind * distance;
    // Replaces the target's height, which the line above carried over, with the damped one.
    position.y = cameraHeight;
    self.setPosition(position);
    // Must follow setPosition, since the direction depends on where the camera now stands; the
    // next step starts from this heading.
    self.lookAt(aimPosition);
}

void Cam_Follow::InitCamera(CarController& car, bool b_Splitscreen) {
    target = car.camTarget;
    // Without a split screen the viewport is left as it was.
    if (b_Splitscreen) setViewport(0, 0, 0.5f, 1);
}

void Cam_Follow::InitCameraHorizontal(CarController& car, bool b_Splitscreen, std::string_view PlayerName) {
    target = car.camTarget;
    if (!b_Splitscreen) return;
    // Viewports are cut to the screen, so each of these rectangles shows as one half of it.
    if (PlayerName == "P1") setViewport(0, 0.5f, 1, 1);
    else if (PlayerName == "P2") setViewport(0, -0.5f, 1, 1);
}

void Cam_Follow::setViewport(float x, float y, float width, float height) {
    // Does nothing when this object has no Camera beside it.
    if (auto* camera = get<render::Camera>()) camera->setViewport(x, y, width, height);
}

}  // namespace tarmac
