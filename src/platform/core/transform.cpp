/*
 * Turns local position, rotation and scale into world values and back. World matrices and
 * rotations are cached per transform; a read first refreshes the parents up to the root, then
 * rebuilds its own value if its changes or the parent's version call for it. World setters convert
 * into the parent's space and store only local values. Code here that writes a local value calls
 * markMoved() afterwards. The tree itself belongs to the SceneObject, and changes of parent are
 * passed on to it.
 */
#include "platform/core/transform.hpp"

#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace {

// parent * local for matrices whose last row is (0, 0, 0, 1), as every transform's is. The sums
// are a full product's, in its order, without the terms that multiply by the last row's 0 and 1.
Mat4 affineProduct(const Mat4& parent, const Mat4& local) {
    Mat4 r;
    for (int c = 0; c < 3; ++c) r[c] = parent[0] * local[c][0] + parent[1] * local[c][1] + parent[2] * local[c][2];
    r[3] = parent[0] * local[3][0] + parent[1] * local[3][1] + parent[2] * local[3][2] + parent[3];
    return r;
}

// An affine matrix applied to a point, summed pairwise as the full matrix-vector product does.
Vec3 applyToPoint(const Mat4& m, Vec3 p) {
    // The point counts as having w = 1, so the translation column is added once: scale 2 with
    // translation (5, 0, 0) takes (3, 0, 0) to (11, 0, 0).
    return (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y) + (Vec3(m[2]) * p.z + Vec3(m[3]));
}

}  // namespace

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_.setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const { return owner_.children().size(); }
// The index is not checked; it must be below childCount().
Transform& Transform::child(std::size_t index) const { return owner_.children()[index]->transform(); }

// Each path part takes the first child of that name and does not go back to try a later sibling
// with the same name. An empty path gives nullptr, a trailing slash is ignored, and active flags
// play no part.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& c : at->owner_.children())
            if (c->name() == name) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Mat4 Transform::localMatrix() const {
    // Translation * rotation * scale, written out: the same numbers as multiplying the three
    // matrices, without two full matrix products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    // Each column is a rotated axis times its own scale, so scaling acts along the object's axes
    // before rotation.
    return Mat4(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                Vec4(localPosition_, 1));
}

std::uint64_t Transform::refreshMatrix() const {
    const Transform* p = parent();
    // The parent is refreshed first because its world_ is read below. Its version tells this cache
    // whether the parent's matrix was rebuilt.
    const std::uint64_t parentVersion = p ? p->refreshMatrix() : 0;
    if (!matrixCache_.fresh(changes_, parentVersion)) {
        if (!p) {
            world_ = localMatrix();
        } else if (onlyTranslates()) {
            // Most children are only placed: the parent's axes, moved to the local position.
            const Mat4& m = p->world_;
            const Vec3 t = localPosition_;
            world_ = m;
            // Under a parent with scale 2 at (10, 0, 0), local (1, 0, 0) lands at (12, 0, 0).
            world_[3] = m[0] * t.x + m[1] * t.y + m[2] * t.z + m[3];
        } else {
            world_ = affineProduct(p->world_, localMatrix());
        }
        matrixCache_.made(changes_, parentVersion);
    }
    return matrixCache_.version;
}

std::uint64_t Transform::refreshRotation() const {
    const Transform* p = parent();
    const std::uint64_t parentVersion = p ? p->refreshRotation() : 0;
    if (!rotationCache_.fresh(changes_, parentVersion)) {
        if (!p) worldRotation_ = localRotation_;
        else if (localRotation_ == Quat(1, 0, 0, 0)) worldRotation_ = p->worldRotation_;
        else worldRotation_ = p->worldRotation_ * localRotation_;
        rotationCache_.made(changes_, parentVersion);
    }
    return rotationCache_.version;
}

const Mat4& Transform::worldMatrix() const {
    refreshMatrix();
    return world_;
}

const Mat4& Transform::inverseWorldMatrix() const {
    const std::uint64_t version = refreshMatrix();
    // Inverted only when asked for, and once per version of the matrix.
    if (inverseVersion_ != version) {
        inverseWorld_ = glm::inverse(world_);
        inverseVersion_ = version;
    }
    return inverseWorld_;
}

Mat4 Transform::worldToLocal() const { return inverseWorldMatrix(); }

Vec3 Transform::position() const {
    // Needs only the parent's matrix, so moving this transform does not force its own to be
    // rebuilt.
    if (auto* p = parent()) return p->transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    refreshRotation();
    return worldRotation_;
}

// Multiplies the scales axis by axis and ignores rotations, so it is only approximate when a
// rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    if (auto* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return applyToPoint(worldMatrix(), local); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return applyToPoint(inverseWorldMatrix(), world); }

void Transform::setPosition(Vec3 p) {
    // With the parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2, 0, 0).
    if (auto* parentT = parent()) localPosition_ = parentT->inverseTransformPoint(p);
    else localPosition_ = p;
    markMoved();
}

void Transform::setRotation(Quat q) {
    // Solves parent * local = q: under a parent turned 90 degrees about Y, a world turn of 120 is
    // stored as 30. Normalizing keeps rounding errors from building up.
    if (auto* parentT = parent()) localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
    else localRotation_ = glm::normalize(q);
    markMoved();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    const Vec3 dir = target - position();
    // Compares the squared length, so a target within about 1e-6 units gives no usable direction
    // and the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, up));
}

void Transform::rotate(Vec3 degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left of the world rotation and lets setRotation convert the result.
        localRotation_ = glm::normalize(localRotation_ * q);
        markMoved();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(Vec3 axis, float angle, Space space) {
    // A near-zero axis cannot be normalized, so the call does nothing.
    if (glm::dot(axis, axis) < 1e-12f) return;
    const Quat q = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
    if (space == Space::Self) {
        localRotation_ = glm::normalize(localRotation_ * q);
        markMoved();
    } else {
        setRotation(q * rotation());
    }
}

void Transform::translate(Vec3 delta, Space space) {
    // In Self space the delta is rotated but not scaled, so its length stays in world units: an
    // object turned 90 degrees about Y moves (0, 0, 1) as (1, 0, 0).
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace tarmac
