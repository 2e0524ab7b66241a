#pragma once
// The running scene: every live scene object, the searches the game makes over them, and the
// frame phases that call the components' hooks.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    // Name and build index of the scene loaded last ("" and -1 before any load).
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new empty, active object, at the root or under `parent`.
    SceneObject& create(std::string name = "GameObject", SceneObject* parent = nullptr);
    // A deep copy of `original` (a template or a live object), named `original.name()` +
    // "(Clone)" and brought to life at once.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // Brings an object built outside the scene (and its children) to life here.
    SceneObject& adopt(std::unique_ptr<SceneObject> object, SceneObject* parent = nullptr);
    // Brings a loaded scene's roots to life together: every object is in place before the
    // first Awake, so creation steps find objects further down the file too.
    void adoptAll(std::vector<std::unique_ptr<SceneObject>> roots);

    // The first active object with this name, or at the end of this path of names
    // ("Canvas/Page5/Txt_Lap"); empty when none.
    Ref<SceneObject> find(std::string_view nameOrPath) const;
    Ref<SceneObject> findWithTag(std::string_view tag) const;
    std::vector<Ref<SceneObject>> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (auto* t = r->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_) r->collectInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    std::size_t objectCount() const;

    // Frame phases, called by the engine's loop in this order.
    void runPendingStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    // Destroys what was destroyed this frame; every reference to it reads as empty after.
    void processDestroyed();

    // Destroys every object that does not survive scene loads, at once.
    void unloadForSceneChange();
    // Destroys every object, survivors included (engine shutdown).
    void clear();
    void setLoaded(std::string name, int buildIndex) {
        name_ = std::move(name);
        buildIndex_ = buildIndex;
    }

private:
    friend class SceneObject;
    friend class Component;

    // Puts an object built outside the scene in its place, without waking it yet.
    SceneObject& place(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void bringToLife(SceneObject& object);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void objectActivityChanged(SceneObject& object, bool wasActive);
    void queueDestroy(SceneObject& object);
    void tearDown(SceneObject& object);
    void compactLists();
    std::unique_ptr<SceneObject> takeRoot(SceneObject& object);
    void addRoot(std::unique_ptr<SceneObject> object);

    Engine& engine_;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Component*> pendingStarts_;
    std::vector<SceneObject*> destroyQueue_;
    bool listsDirty_ = false;
};

}  // namespace tarmac
