#pragma once
// An interface event that scene data and code can both listen to: persistent calls (a target
// object, a component class name on it, an operation that component offers to data, and a
// fixed argument or the event's own value) and code callbacks.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/field.hpp"
#include "platform/core/method.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {
class Log;
class SceneObject;
}  // namespace tarmac

namespace tarmac::ui {

struct PersistentCall {
    Ref<SceneObject> target;
    // A component class on the target ("Menu_Manager"), or "GameObject" for the object's
    // own "SetActive".
    std::string component;
    std::string method;
    // The argument, by the kind the operation takes.
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
    // Pass the event's value (a slider's value, a toggle's state) instead.
    bool dynamicArgument = false;

    static void describe(FieldList<PersistentCall>& f);
};

// The value an event carries, for calls that pass it on.
struct EventValue {
    enum class Kind { None, Bool, Float, Text } kind = Kind::None;
    bool b = false;
    float f = 0;
    std::string text;
};

// Calls one persistent call; problems (no target, no such component or operation) are logged.
void invokePersistentCall(const PersistentCall& call, const EventValue& value, Log& log);

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "an interface event carries at most one value");

public:
    using Callback = std::function<void(Args...)>;

    std::vector<PersistentCall> calls;

    static void describe(FieldList<UiEvent>& f) { f.template field<&UiEvent::calls>("calls"); }

    // Code callbacks are not copied with the element that holds the event.
    int addListener(Callback callback) {
        listeners_.items.push_back({++listeners_.lastId, std::move(callback)});
        return listeners_.lastId;
    }
    void removeListener(int id) {
        std::erase_if(listeners_.items, [&](const auto& l) { return l.id == id; });
    }
    void removeAllListeners() { listeners_.items.clear(); }
    std::size_t listenerCount() const { return listeners_.items.size(); }

    // Persistent calls first, in order, then the callbacks. A callback may change the
    // listeners: the ones present when the event started are called.
    void invoke(Log& log, Args... args) {
        const EventValue value = toValue(args...);
        for (const PersistentCall& c : calls) invokePersistentCall(c, value, log);
        const auto snapshot = listeners_.items;
        for (const auto& l : snapshot) l.callback(args...);
    }

private:
    static EventValue toValue() { return {}; }
    template <class A>
    static EventValue toValue(const A& a) {
        EventValue v;
        if constexpr (std::is_same_v<A, bool>) {
            v.kind = EventValue::Kind::Bool;
            v.b = a;
        } else if constexpr (std::is_arithmetic_v<A>) {
            v.kind = EventValue::Kind::Float;
            v.f = static_cast<float>(a);
        } else {
            v.kind = EventValue::Kind::Text;
            v.text = std::string(a);
        }
        return v;
    }

    struct Listener {
        int id;
        Callback callback;
    };
    struct Listeners {
        Listeners() = default;
        Listeners(const Listeners&) {}
        Listeners& operator=(const Listeners&) { return *this; }
        std::vector<Listener> items;
        int lastId = 0;
    };
    Listeners listeners_;
};

}  // namespace tarmac::ui
