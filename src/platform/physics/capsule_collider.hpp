#pragma once
#include "platform/physics/collider.hpp"

namespace tarmac {

// A capsule around `center` along one local axis; `height` counts both caps.
class CapsuleCollider : public Collider {
    TARMAC_COMPONENT(CapsuleCollider)

    static void describe(FieldList<CapsuleCollider>& f) {
        describeBase(f);
        f.field<&CapsuleCollider::radius_>("radius");
        f.field<&CapsuleCollider::height_>("height");
        f.field<&CapsuleCollider::direction_>("direction");
    }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    // 0: x axis, 1: y axis, 2: z axis.
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace tarmac
