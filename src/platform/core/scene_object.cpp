/*
 * Keeps the tree of objects: who owns whom, which are active and how a subtree is copied. Each
 * object caches whether it is active in its hierarchy, and that flag depends on its parent's. With
 * scene_ set, activation, roots and destruction go through the Scene; with it null the object is a
 * template and its flags are worked out here. Copying takes two passes: the first builds the
 * objects and a map from originals to copies, the second redirects references.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

namespace tarmac {
namespace {

using RefMap = std::vector<std::pair<const Referable*, Referable*>>;

Referable* mapped(const RefMap& map, const Referable* original) {
    // Maps are built in tree order and searched rarely (once per reference field per clone).
    for (const auto& [from, to] : map)
        if (from == original) return to;
    return nullptr;
}

// Walks a value by its field type, so a Ref inside a struct inside a list is reached too. A target
// that is not in the map lies outside the copied tree, and the reference keeps pointing at it.
void remapValue(const FieldType& type, void* address, const RefMap& map) {
    switch (type.kind) {
        case FieldKind::Ref:
            if (Referable* target = type.refGet(address))
                if (Referable* copy = mapped(map, target)) type.refSetTarget(address, copy);
            break;
        case FieldKind::Struct:
            for (const auto& f : type.structFields()) remapValue(*f.type, f.address(address), map);
            break;
        case FieldKind::List:
            if (type.listAt) {
                const FieldType& element = type.element();
                const std::size_t n = type.listSize(address);
                for (std::size_t i = 0; i < n; ++i) remapValue(element, type.listAt(address, i), map);
            }
            break;
        default: break;
    }
}

// Needs the finished map: a component may refer to an object or component that is cloned later
// than itself.
void remapTree(SceneObject& object, const RefMap& map) {
    for (const auto& c : object.components()) {
        void* self = c->type().self(*c);
        for (const auto& f : c->type().fields()) remapValue(*f.type, f.address(self), map);
    }
    for (const auto& child : object.children()) remapTree(*child, map);
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children and components go with their owner; their tokens die in their destructors.
    markDestroyed();
}

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

// Reads the parent's cached flag, so the parent must be refreshed first; refreshActiveTree keeps
// that order by going top down.
void SceneObject::refreshActiveFlag() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
}

void SceneObject::refreshActiveTree() {
    refreshActiveFlag();
    for (auto& c : children_) c->refreshActiveTree();
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // The flag is not recomputed on the scene path here, so the scene is handed the value from
    // before the change.
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    if (scene_) scene_->objectActivityChanged(*this, was);
    else {
        // Templates have no lifecycle; keep the cached flags right for searches inside them.
        refreshActiveTree();
    }
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before activation, because Component::get finds sibling components through
    // object_.
    c.object_ = this;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy_) scene_->activateComponent(c);
    return c;
}

SceneObject& SceneObject::addChild(std::string name) {
    return addChild(std::make_unique<SceneObject>(std::move(name)));
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    if (scene_) return scene_->adopt(std::move(child), this);
    SceneObject& ref = *child;
    attachChild(std::move(child));
    // The child may now hang under an inactive parent, which changes the flags of its whole
    // subtree.
    ref.refreshActiveTree();
    return ref;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

// Hands ownership to the caller, or returns nullptr when `child` is not a direct child. scene_ and
// the cached active flag keep their old values; the caller brings them up to date.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the child.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    owned->transform_.parentChanged(nullptr);
    return owned;
}

// Leaves scene_ and the active flags alone. addChild refreshes the flags afterwards, and cloneTree
// does so once for the whole copy.
void SceneObject::attachChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->transform_.parentChanged(&transform_);
    children_.push_back(std::move(child));
}

void SceneObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // With A above B above C, A.setParent(C) climbs C, B, A, meets itself and changes nothing.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    if (parent && parent->scene_ != scene_) {
        if (scene_) scene_->engine().log().error("Cannot move " + name_ + " under " + parent->name_ + ": they are in different worlds");
        return;
    }
    // Read before detaching, since all three are derived from the old chain of parents.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<SceneObject> self;
    if (parent_) self = parent_->detachChild(*this);
    else if (scene_) self = scene_->takeRoot(*this);
    if (!self) return;  // a template root is owned by its holder and cannot move
    const bool was = activeInHierarchy_;
    if (parent) parent->attachChild(std::move(self));
    else scene_->addRoot(std::move(self));

    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1);
        // Divides per axis by the parent's size and puts its sign back: world scale 6 under a
        // parent scale of -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. The lower bound avoids
        // dividing by zero; a parent axis of exactly 0 has sign 0 and gives local scale 0.
        transform_.setLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6f)) * glm::sign(parentScale));
    }
    if (scene_) scene_->objectActivityChanged(*this, was);
    else refreshActiveFlag();
}

void SceneObject::destroy() {
    if (destroyPending_) return;
    if (scene_) scene_->queueDestroy(*this);
}

void SceneObject::dontDestroyOnLoad() {
    if (!scene_) return;
    if (parent_) setParent(nullptr, true);
    survivesLoad_ = true;
}

std::unique_ptr<SceneObject> SceneObject::cloneInto(RefMap& map) const {
    auto copy = std::make_unique<SceneObject>(name_);
    // Objects and components both go into the map, as a reference may target either. The raw
    // pointers stay good when the unique_ptrs are moved.
    map.emplace_back(this, copy.get());
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    copy->activeSelf_ = activeSelf_;
    copy->transform_.setLocalPosition(transform_.localPosition());
    copy->transform_.setLocalRotation(transform_.localRotation());
    copy->transform_.setLocalScale(transform_.localScale());
    for (const auto& c : components_) {
        auto cc = c->clone();
        map.emplace_back(c.get(), cc.get());
        cc->object_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : children_) copy->attachChild(child->cloneInto(map));
    return copy;
}

std::unique_ptr<SceneObject> SceneObject::cloneTree() const {
    RefMap map;
    auto copy = cloneInto(map);
    remapTree(*copy, map);
    // The copy has no parent, so a self-active object cloned from under an inactive parent comes
    // out active.
    copy->refreshActiveTree();
    return copy;
}

namespace {
template <class F>
void deliver(SceneObject& object, F&& call) {
    if (!object.activeInHierarchy() || object.isTemplate()) return;
    // Index loop: a handler may add components.
    const auto& list = object.components();
    // The size is read again each round, so a component added by a handler gets this message too.
    // Activity is checked only once, before the first call.
    for (std::size_t i = 0; i < list.size(); ++i) call(*list[i]);
}
}  // namespace

void SceneObject::sendTriggerEnter(Collider& other) {
    deliver(*this, [&](Component& c) { c.OnTriggerEnter(other); });
}
void SceneObject::sendTriggerExit(Collider& other) {
    deliver(*this, [&](Component& c) { c.OnTriggerExit(other); });
}
void SceneObject::sendCollisionEnter(const Collision& collision) {
    deliver(*this, [&](Component& c) { c.OnCollisionEnter(collision); });
}

}  // namespace tarmac
