#pragma once
// Constant spin of a menu element in world space: `dir` x speed degrees per second about the
// x, y and z axes.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

class SimpleRotation : public Component {
    TARMAC_COMPONENT(SimpleRotation)

    int speed = 10;
    Vec3 dir{0, 1, 0};

    static void describe(FieldList<SimpleRotation>& f);

    void Update() override;
};

}  // namespace tarmac
