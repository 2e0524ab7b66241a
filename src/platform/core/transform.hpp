#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/math.hpp"

namespace tarmac {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the scene root). By default it keeps its
    // place in the world; otherwise it keeps its local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    // A descendant by name, or by a path of names such as "Body/Wheel_FL"; nullptr if none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        markMoved();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        markMoved();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        markMoved();
    }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);
        markMoved();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    // The world matrix, kept until this object or one of its ancestors moves.
    const Mat4& localToWorld() const { return worldMatrix(); }
    Mat4 worldToLocal() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    // Turns the object so that its forward points at `target` with its up towards `up`.
    void lookAt(Vec3 target, Vec3 up = kUp);
    // Rotates by Euler angles in degrees about the object's own axes or the world's.
    void rotate(Vec3 degrees, Space space = Space::Self);
    // Rotates by `angle` degrees about `axis`.
    void rotate(Vec3 axis, float angle, Space space = Space::Self);
    void translate(Vec3 delta, Space space = Space::Self);

private:
    friend class SceneObject;
    friend class Scene;

    // The world matrix, its inverse and the world rotation are kept from one query to the
    // next: the game asks for the same poses many times between moves. Each transform counts
    // the changes of its local values and of its parent; a cached value notes the count it
    // was made from and the version of the parent's value it used, so a query only compares
    // numbers up the parent chain and moving an object costs nothing for its descendants.
    // Rotations are kept apart from matrices: asking for a direction builds no matrix.
    struct Cached {
        std::uint64_t changes = 0;        // changes_ when made
        std::uint64_t parentVersion = 0;  // the parent's version used
        std::uint64_t version = 0;        // rises each time it is made again
        bool fresh(std::uint64_t nowChanges, std::uint64_t nowParent) const {
            return changes == nowChanges && parentVersion == nowParent;
        }
        void made(std::uint64_t nowChanges, std::uint64_t nowParent) {
            changes = nowChanges;
            parentVersion = nowParent;
            ++version;
        }
    };
    void markMoved() { ++changes_; }
    // The owner moved under another object (nullptr: none).
    void parentChanged(Transform* parent) {
        parent_ = parent;
        markMoved();
    }
    // Bring the cached values up to date; they return the value's version.
    std::uint64_t refreshMatrix() const;
    std::uint64_t refreshRotation() const;
    Mat4 localMatrix() const;
    bool onlyTranslates() const { return localRotation_ == Quat(1, 0, 0, 0) && localScale_ == Vec3(1); }
    const Mat4& worldMatrix() const;
    const Mat4& inverseWorldMatrix() const;

    SceneObject& owner_;
    Transform* parent_ = nullptr;  // the parent object's, kept here for the walks up the chain
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t changes_ = 1;
    mutable Cached matrixCache_;
    mutable Cached rotationCache_;
    mutable std::uint64_t inverseVersion_ = 0;  // the matrix version the inverse was made from
    mutable Mat4 world_{1};
    mutable Mat4 inverseWorld_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
};

}  // namespace tarmac
