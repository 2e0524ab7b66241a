#pragma once
#include "platform/physics/collider.hpp"

namespace tarmac {

// A sphere around `center`; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
    TARMAC_COMPONENT(SphereCollider)

    static void describe(FieldList<SphereCollider>& f) {
        describeBase(f);
        f.field<&SphereCollider::radius_>("radius");
    }

    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace tarmac
