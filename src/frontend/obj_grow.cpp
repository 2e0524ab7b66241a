/*
 * Adds scaled frame time to t, reads the curve at its looped phase and writes the result as a
 * factor of the scale recorded in Awake.
 */
#include "frontend/obj_grow.hpp"

#include "frontend/loop_phase.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tarmac {

void objGrow::describe(FieldList<objGrow>& f) {
    f.field<&objGrow::curve>("curve");
    f.field<&objGrow::t>("t");
    f.field<&objGrow::speed>("speed");
    f.field<&objGrow::startScale>("startScale");
}

void objGrow::Awake() { startScale = transform().localScale(); }

void objGrow::Update() {
    t += time().deltaTime * speed;
    const float f = curve.evaluate(loopPhase(t));
    // Multiplying the recorded scale, not the current one, keeps frames from compounding: a start
    // of 2 and a factor of 1.1 give 2.2 each time.
    transform().setLocalScale({startScale.x * f, startScale.y * f, 1.0f});
}

}  // namespace tarmac
