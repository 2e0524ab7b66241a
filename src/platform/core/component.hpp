#pragma once
// The base of every component. A component lives on a scene object, carries the designers'
// values in public fields, and is called by the frame loop through the hooks below.
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/field.hpp"
#include "platform/core/method.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace tarmac {

class Collider;
struct Collision;
class Engine;
class Log;
class Random;
class Scene;
class SceneObject;
class Transform;
struct Time;

// What the engine knows about a component class: its name, how to make one, its fields and
// which frame hooks it overrides (so that the loop only calls those).
class ComponentType {
public:
    std::string_view name;
    std::unique_ptr<Component> (*create)() = nullptr;
    void* (*self)(Component&) = nullptr;  // the component as its own class, for field access
    const std::vector<Field>& fields() const { return fields_(); }
    const std::vector<Method>& methods() const { return methods_(); }
    const Method* findMethod(std::string_view methodName) const {
        for (const auto& m : methods())
            if (m.name == methodName) return &m;
        return nullptr;
    }
    bool hasUpdate = false;
    bool hasFixedUpdate = false;
    bool hasLateUpdate = false;

    template <class T>
    static ComponentType make(std::string_view name);

private:
    const std::vector<Field>& (*fields_)() = nullptr;
    const std::vector<Method>& (*methods_)() = nullptr;
};

class Component : public Referable {
public:
    Component() = default;
    // A copy takes the values, never the place: it belongs to no object until added to one.
    Component(const Component& other) : Referable(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const ComponentType& type() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    // Only for components on objects of a running scene (never on templates).
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    Log& log() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Component C on the same object, or nullptr.
    template <class C>
    C* get() const;

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}      // once, when the object first becomes active in a scene
    virtual void OnEnable() {}   // each time it becomes active and enabled
    virtual void Start() {}      // once, before its first physics step or frame hook
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}  // each time it stops being active and enabled
    virtual void OnDestroy() {}  // once, when destroyed, if it was ever awake
    // Trigger and collision messages reach every component of an active object, enabled or
    // not, so that a disabled component can react by enabling itself.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Timed sequences of this component. A sequence runs at once up to its first wait.
    void startSequence(std::string_view name, Sequence sequence);
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class SequenceScheduler;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool pendingStart_ = false;
    bool destroying_ = false;
    int sequenceCount_ = 0;
};

template <class T>
ComponentType ComponentType::make(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = name;
    t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    t.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    t.fields_ = []() -> const std::vector<Field>& {
        static const std::vector<Field> fields = describeFields<T>();
        return fields;
    };
    t.methods_ = []() -> const std::vector<Method>& {
        static const std::vector<Method> methods = describeMethods<T>();
        return methods;
    };
    // A class that does not override a hook names it with Component's own member type.
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return t;
}

}  // namespace tarmac

// Put at the top of every concrete component class body.
#define TARMAC_COMPONENT(T)                                                                              \
public:                                                                                                  \
    static const ::tarmac::ComponentType& staticType() {                                                 \
        static const ::tarmac::ComponentType type = ::tarmac::ComponentType::make<T>(#T);                \
        return type;                                                                                     \
    }                                                                                                    \
    const ::tarmac::ComponentType& type() const override { return staticType(); }                       \
    std::unique_ptr<::tarmac::Component> clone() const override { return std::make_unique<T>(*this); } \
                                                                                                         \
public:
