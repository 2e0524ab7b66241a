#pragma once
// Endless bob of a menu element: each switched-on axis of its local position follows a
// designer curve (repeated every 1 / speed seconds) as a factor of the position it had when
// created; the other axes keep whatever they hold.
#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

class objTranslate : public Component {
    TARMAC_COMPONENT(objTranslate)

    Curve curve;
    float t = 0;
    float speed = 0;
    Vec3 startPosition{0, 0, 0};
    bool AxisX = false;
    bool AxisY = false;
    bool AxisZ = false;

    static void describe(FieldList<objTranslate>& f);

    void Awake() override;  // records the start position
    void Update() override;
};

}  // namespace tarmac
