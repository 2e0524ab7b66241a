#pragma once
// Weak references between scene objects and components.
//
// Every scene object and component carries a life token. A `Ref<T>` holds the token and a
// plain pointer; it reads as empty once the target is destroyed (at the end of the frame in
// which it was destroyed, or when its scene is unloaded), so a stale reference never dangles.
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace tarmac {

struct LifeToken {
    bool alive = true;
};

// Base of everything a Ref can point at. Copying a Referable gives the copy a fresh token.
class Referable {
public:
    Referable() : token_(std::make_shared<LifeToken>()) {}
    Referable(const Referable&) : token_(std::make_shared<LifeToken>()) {}
    Referable& operator=(const Referable&) { return *this; }
    virtual ~Referable() { token_->alive = false; }

    // False once the engine has destroyed this object (its memory may still be in use
    // until the destruction finishes).
    bool isAlive() const { return token_->alive; }

protected:
    void markDestroyed() { token_->alive = false; }

private:
    template <class>
    friend class Ref;
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) {
        assign(other.get());
    }

    // The target, or nullptr when empty or destroyed.
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        token_.reset();
        ptr_ = nullptr;
    }

    // The target viewed as another type (a component subclass), or nullptr.
    template <class U>
    U* as() const {
        return dynamic_cast<U*>(get());
    }
    // Component C on the target (a scene object or a component's object), or nullptr.
    template <class C>
    C* get() const {
        auto* target = get();
        return target ? target->template get<C>() : nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    void assign(T* target) {
        if (!target) return;
        ptr_ = target;
        token_ = static_cast<const Referable*>(target)->token_;
    }

    std::shared_ptr<const LifeToken> token_;
    T* ptr_ = nullptr;
};

}  // namespace tarmac
