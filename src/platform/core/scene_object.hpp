#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, components and
// children. Objects of a running scene are owned by the scene (roots) or by their parent;
// objects that belong to no scene are templates, copied into a scene by Scene::instantiate.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace tarmac {

class Scene;

inline constexpr std::string_view kUntagged = "Untagged";

class SceneObject : public Referable {
public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Layers run from 0 to 31; other values are clamped into that range.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Takes effect at once: a deactivated object is no longer found, its components get
    // OnDisable and its sequences stop.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    void setParent(SceneObject* parent, bool worldPositionStays = true);
    // A new empty child; in a running scene it comes to life at once.
    SceneObject& addChild(std::string name);
    // Hangs an object built outside any scene (a template copy) under this one; in a running
    // scene it comes to life at once.
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    SceneObject* findChild(std::string_view path) const;

    // The running scene this object lives in; nullptr for templates.
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return scene_ == nullptr; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component of class T (or derived from it), or nullptr.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first T on this object or its descendants (depth first); inactive objects are
    // skipped unless asked for.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
        if (auto* t = get<T>()) return t;
        for (const auto& c : children_)
            if (auto* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // The first T on this object or its ancestors.
    template <class T>
    T* getInParent(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_ || o->isTemplate())
                if (auto* t = o->get<T>()) return t;
        return nullptr;
    }

    // Destroys this object and its children at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }
    // Keeps this object (made a root if it is not one) when another scene is loaded.
    void dontDestroyOnLoad();
    bool survivesLoad() const { return survivesLoad_; }

    // A deep copy outside any scene, with references inside the copied tree pointed at the copy.
    std::unique_ptr<SceneObject> cloneTree() const;

    // Trigger and collision messages, delivered by the physics layer.
    void sendTriggerEnter(Collider& other);
    void sendTriggerExit(Collider& other);
    void sendCollisionEnter(const Collision& collision);

private:
    friend class Scene;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& c : children_) c->collectInChildren(out, includeInactive);
    }
    std::unique_ptr<SceneObject> cloneInto(std::vector<std::pair<const Referable*, Referable*>>& map) const;
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);
    void attachChild(std::unique_ptr<SceneObject> child);
    void setSceneRecursive(Scene* scene);
    void refreshActiveFlag();
    void refreshActiveTree();

    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool survivesLoad_ = false;
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;  // not owning: the parent owns this object
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class C>
C* Component::get() const {
    return object_ ? object_->get<C>() : nullptr;
}

}  // namespace tarmac
