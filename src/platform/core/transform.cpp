#include "platform/core/transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.hpp"

namespace tarmac {

Transform* Transform::parent() const {
    auto* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    owner_.setParent(parent ? &parent->object() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const { return owner_.children().size(); }
Transform& Transform::child(std::size_t index) const { return owner_.children()[index]->transform(); }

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

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

Mat4 Transform::localToWorld() const {
    Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    if (auto* p = parent()) m = p->localToWorld() * m;
    return m;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    if (auto* p = parent()) return p->transformPoint(localPosition_);
    return localPosition_;
}

Quat Transform::rotation() const {
    if (auto* p = parent()) return p->rotation() * localRotation_;
    return localRotation_;
}

Vec3 Transform::lossyScale() const {
    if (auto* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1)); }

void Transform::setPosition(Vec3 p) {
    if (auto* parentT = parent()) localPosition_ = parentT->inverseTransformPoint(p);
    else localPosition_ = p;
}

void Transform::setRotation(Quat q) {
    if (auto* parentT = parent()) localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
    else localRotation_ = glm::normalize(q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    const Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, up));
}

void Transform::rotate(Vec3 degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    if (space == Space::Self) localRotation_ = glm::normalize(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float angle, Space space) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const Quat q = glm::angleAxis(glm::radians(angle), glm::normalize(axis));
    if (space == Space::Self) localRotation_ = glm::normalize(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

}  // namespace tarmac
