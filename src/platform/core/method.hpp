/*
 * Turns member function pointers into plain records of a name, an argument kind and a type-erased
 * call. describeMethods<T>() hands T a MethodList to fill, and each method<&T::X>(name) appends a
 * Method whose invoke casts a void* back to the owner and passes the MethodArg field that fits the
 * member's parameter. The member pointer is a template argument, so the call needs no captured
 * state and fits in a plain function pointer.
 */
#pragma once
// Operations a component offers to interface data (a button's click calls a public operation
// of a component, named in the scene file). Described once, like fields:
//
//   static void describeMethods(MethodList<MainMenu>& m) {
//       m.method<&MainMenu::Choose_GameMode>("Choose_GameMode");
//   }
//
// An operation takes no argument or one bool, int, float or text.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarmac {

enum class MethodArgKind { None, Bool, Int, Float, Text };

// One field per kind: invoke reads just the one matching Method::arg, so a caller can leave the
// others at their defaults.
struct MethodArg {
    bool b = false;
    int i = 0;
    float f = 0;
    std::string text;
};

struct Method {
    // A view, so the text must outlive the record; a string literal does.
    std::string_view name;
    MethodArgKind arg = MethodArgKind::None;
    void (*invoke)(void* self, const MethodArg& arg) = nullptr;
};

namespace method_detail {
// Left undefined on purpose of matching: a member that is const, returns a value or takes two
// arguments fits neither specialization below and does not compile.
template <class M>
struct Traits;
template <class C>
struct Traits<void (C::*)()> {
    static constexpr MethodArgKind kind = MethodArgKind::None;
};
template <class C, class A>
struct Traits<void (C::*)(A)> {
    using Arg = std::remove_cvref_t<A>;
    // Const and reference are stripped first, so a const std::string& parameter counts as Text.
    // Text is also the fall-through, which is why the assertion below has to reject types such as
    // double.
    static constexpr MethodArgKind kind = std::is_same_v<Arg, bool>    ? MethodArgKind::Bool
                                          : std::is_same_v<Arg, int>   ? MethodArgKind::Int
                                          : std::is_same_v<Arg, float> ? MethodArgKind::Float
                                                                       : MethodArgKind::Text;
    static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                      std::is_same_v<Arg, std::string> || std::is_same_v<Arg, std::string_view>,
                  "an operation offered to data takes no argument or one bool, int, float or text");
};
}  // namespace method_detail

template <class Owner>
class MethodList {
public:
    template <auto Member>
    MethodList& method(std::string_view name) {
        using T = method_detail::Traits<decltype(Member)>;
        methods_.push_back(Method{name, T::kind, [](void* self, const MethodArg& a) {
                                      // The pointer must have started as an Owner*, because a
                                      // void* carries no type to check or adjust.
                                      auto* o = static_cast<Owner*>(self);
                                      if constexpr (T::kind == MethodArgKind::None) (o->*Member)();
                                      else if constexpr (T::kind == MethodArgKind::Bool) (o->*Member)(a.b);
                                      else if constexpr (T::kind == MethodArgKind::Int) (o->*Member)(a.i);
                                      else if constexpr (T::kind == MethodArgKind::Float) (o->*Member)(a.f);
                                      else (o->*Member)(a.text);
                                  }});
        return *this;
    }
    std::vector<Method> take() { return std::move(methods_); }

private:
    std::vector<Method> methods_;
};

template <class T>
concept HasMethods = requires(MethodList<T>& m) { T::describeMethods(m); };

template <class T>
std::vector<Method> describeMethods() {
    MethodList<T> list;
    // A type without describeMethods gets an empty list instead of a compile error.
    if constexpr (HasMethods<T>) T::describeMethods(list);
    return list.take();
}

}  // namespace tarmac
