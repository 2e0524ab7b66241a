#pragma once
#include "platform/physics/collider.hpp"

namespace tarmac {

// A box of `size` around `center`, in the object's local axes.
class BoxCollider : public Collider {
    TARMAC_COMPONENT(BoxCollider)

    static void describe(FieldList<BoxCollider>& f) {
        describeBase(f);
        f.field<&BoxCollider::size_>("size");
    }

    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

    ColliderShape shape() const override;

private:
    Vec3 size_{1};
};

}  // namespace tarmac
