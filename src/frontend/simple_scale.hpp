#pragma once
// One-shot scale-in of a menu element: while startAnimation is set, tmpTime runs to 1 at
// `speed` per second and the layout box's x and y scale follow curveX and curveY; reaching 1
// clears startAnimation. Scene animations and events set startAnimation and reset tmpTime.
#include "platform/core/component.hpp"
#include "platform/core/curve.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

namespace ui {
class RectTransform;
}

class SimpleScale : public Component {
    TARMAC_COMPONENT(SimpleScale)

    int speed = 2;
    Vec3 dir{0, 1, 0};  // not used
    Curve curveX;
    Curve curveY;
    float tmpTime = 0;
    // The element's layout box; its own when left empty.
    Ref<ui::RectTransform> layoutRect;
    bool startAnimation = false;

    static void describe(FieldList<SimpleScale>& f);

    void Awake() override;
    void Update() override;
};

}  // namespace tarmac
