#pragma once
// A player's chase camera: it trails its target (the car's camTarget) at a fixed horizontal
// distance and height, turning and rising towards the target with damping, once per physics
// step. The race set-up points it at a car and, for a split screen, gives it a half of the
// screen. It sits on a scene object tagged "CarCamera" next to the engine's Camera.
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class CarController;
class SceneObject;

class Cam_Follow : public Component {
    TARMAC_COMPONENT(Cam_Follow)

    // The point followed and looked at.
    Ref<SceneObject> target;
    // Horizontal distance behind the target and height above it.
    float distance = 10;
    float height = 5;
    // Fractions per second of the remaining turn and climb made each step (0: never moves
    // that way; large: snaps). Scenes set their own.
    float rotationDamping = 3;
    float heightDamping = 2;
    bool b_Pause = false;
    // Takes a car's camTarget by itself on the first frame.
    bool b_Find_Target_Automatically = false;

    static void describe(FieldList<Cam_Follow>& f);
    static void describeMethods(MethodList<Cam_Follow>& m);

    void Start() override;        // the automatic target
    void FixedUpdate() override;  // the follow step

    // Follows `car`; with b_Splitscreen the camera takes the left half of the screen.
    void InitCamera(CarController& car, bool b_Splitscreen);
    // Follows `car`; with b_Splitscreen "P1" takes the upper half and "P2" the lower half.
    void InitCameraHorizontal(CarController& car, bool b_Splitscreen, std::string_view PlayerName);
    // Freezes the camera or lets it go again.
    void Pause() { b_Pause = !b_Pause; }

    // Linear interpolation between two headings in degrees the shorter way round.
    static float lerpAngle(float from, float to, float fraction);

private:
    void setViewport(float x, float y, float width, float height);
};

}  // namespace tarmac
