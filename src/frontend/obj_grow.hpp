#pragma once
// Endless pulse of a menu element: its x and y scale follow a designer curve, repeated every
// 1 / speed seconds, around the scale it had when created; z stays 1.
#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

class objGrow : public Component {
    TARMAC_COMPONENT(objGrow)

    Curve curve;
    float t = 0;
    float speed = 0.5f;
    Vec3 startScale{1, 1, 1};

    static void describe(FieldList<objGrow>& f);

    void Awake() override;  // records the start scale
    void Update() override;
};

}  // namespace tarmac
