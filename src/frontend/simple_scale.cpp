/*
 * Drives a scale from two curves over a progress value that runs up to 1, working only while
 * startAnimation is set and switching itself off at the end.
 */
#include "frontend/simple_scale.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tarmac {

void SimpleScale::describe(FieldList<SimpleScale>& f) {
    f.field<&SimpleScale::speed>("speed");
    f.field<&SimpleScale::dir>("dir");
    f.field<&SimpleScale::curveX>("curveX");
    f.field<&SimpleScale::curveY>("curveY");
    f.field<&SimpleScale::tmpTime>("tmpTime");
    f.field<&SimpleScale::layoutRect>("layoutRect");
    f.field<&SimpleScale::startAnimation>("startAnimation");
}

void SimpleScale::Awake() {
    if (!layoutRect) layoutRect = get<ui::RectTransform>();
}

void SimpleScale::Update() {
    if (!startAnimation) return;
    // At a speed of 2, progress from 0 to 1 takes half a second.
    tmpTime = moveTowards(tmpTime, 1.0f, time().deltaTime * static_cast<float>(speed));
    // The layout box's scale is its object's transform scale.
    if (auto* box = layoutRect.get())
        box->transform().setLocalScale({curveX.evaluate(tmpTime), curveY.evaluate(tmpTime), 1.0f});
    // Tested after the scale is written, so the curves' values at 1 are applied before the
    // animation stops. tmpTime stays at 1, so a replay from the beginning needs it reset as well
    // as startAnimation set.
    if (tmpTime == 1.0f) startAnimation = false;
}

}  // namespace tarmac
