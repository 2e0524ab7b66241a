/*
 * Turns the object a little each frame, scaled by frame time so that the rate doesn't depend on
 * the frame rate.
 */
#include "frontend/simple_rotation.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tarmac {

void SimpleRotation::describe(FieldList<SimpleRotation>& f) {
    f.field<&SimpleRotation::speed>("speed");
    f.field<&SimpleRotation::dir>("dir");
}

void SimpleRotation::Update() { transform().rotate(dir * time().deltaTime * static_cast<float>(speed), Space::World); }

}  // namespace tarmac
