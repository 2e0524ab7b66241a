/*
 * Advances t by scaled frame time, evaluates the curve at its looped phase and writes the
 * switched-on axes back as multiples of the position recorded in Awake.
 */
#include "frontend/obj_translate.hpp"

#include "frontend/loop_phase.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tarmac {

void objTranslate::describe(FieldList<objTranslate>& f) {
    f.field<&objTranslate::curve>("curve");
    f.field<&objTranslate::t>("t");
    f.field<&objTranslate::speed>("speed");
    f.field<&objTranslate::startPosition>("startPosition");
    f.field<&objTranslate::AxisX>("AxisX");
    f.field<&objTranslate::AxisY>("AxisY");
    f.field<&objTranslate::AxisZ>("AxisZ");
}

void objTranslate::Awake() { startPosition = transform().localPosition(); }

void objTranslate::Update() {
    t += time().deltaTime * speed;
    const float f = curve.evaluate(loopPhase(t));
    Vec3 p = transform().localPosition();
    // The curve is a factor, not an offset: a start x of 100 and a value of 1.1 give 110, while a
    // start of 0 stays at 0.
    if (AxisX) p.x = startPosition.x * f;
    if (AxisY) p.y = startPosition.y * f;
    if (AxisZ) p.z = startPosition.z * f;
    transform().setLocalPosition(p);
}

}  // namespace tarmac
