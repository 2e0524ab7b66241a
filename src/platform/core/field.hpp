#pragma once
// Field descriptions: each component (and each plain data struct it holds) describes its
// designer-set fields once, by name and member pointer. The data loader sets them from scene
// files by name; cloning uses them to point references inside a copied template at the copy.
//
//   static void describe(FieldList<LapCounter>& f) {
//       f.field<&LapCounter::lapNumber>("lapNumber");
//       f.field<&LapCounter::gameManager>("gameManager");
//   }
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/layer_mask.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

class Component;
class ComponentType;
class SceneObject;
class Curve;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Curve, LayerMask, Enum, Ref, Asset, Struct, List };

struct EnumName {
    std::string_view name;
    int value;
};

struct Field;

// What a field holds and how to reach into it without knowing its C++ type.
struct FieldType {
    FieldKind kind{};
    std::string_view typeName{};

    // Enum
    std::span<const EnumName> (*enumNames)() = nullptr;
    int (*enumGet)(const void* field) = nullptr;
    void (*enumSet)(void* field, int value) = nullptr;

    // Ref: to a scene object (refComponentType == nullptr) or to a component of a type.
    const ComponentType* (*refComponentType)() = nullptr;
    Referable* (*refGet)(const void* field) = nullptr;
    // Points the field at `object` (or its component); false when the object lacks it.
    bool (*refSetObject)(void* field, SceneObject* object) = nullptr;
    // Points the field at a target of the right kind (a SceneObject or a Component); false otherwise.
    bool (*refSetTarget)(void* field, Referable* target) = nullptr;

    // Asset: a shared, read-only resource looked up by type and name.
    std::string_view assetType{};
    void (*assetSet)(void* field, std::shared_ptr<const void> asset) = nullptr;
    bool (*assetIsSet)(const void* field) = nullptr;

    // Struct
    const std::vector<Field>& (*structFields)() = nullptr;

    // List
    const FieldType& (*element)() = nullptr;
    std::size_t (*listSize)(const void* field) = nullptr;
    void (*listResize)(void* field, std::size_t size) = nullptr;
    void* (*listAt)(void* field, std::size_t index) = nullptr;
    // std::vector<bool> has no addressable elements: lists of flags use these instead of listAt.
    bool (*listGetBool)(const void* field, std::size_t index) = nullptr;
    void (*listSetBool)(void* field, std::size_t index, bool value) = nullptr;
};

struct Field {
    std::string_view name;
    const FieldType* type;
    void* (*address)(void* owner);
};

template <class T>
struct FieldTypeOf;

template <class Owner>
class FieldList {
public:
    template <auto Member>
    FieldList& field(std::string_view name) {
        using M = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
        fields_.push_back(Field{name, &FieldTypeOf<M>::get(),
                                [](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*Member); }});
        return *this;
    }
    std::vector<Field> take() { return std::move(fields_); }

private:
    std::vector<Field> fields_;
};

template <class T>
concept Describable = requires(FieldList<T>& f) { T::describe(f); };

template <class T>
std::vector<Field> describeFields() {
    FieldList<T> list;
    if constexpr (Describable<T>) T::describe(list);
    return list.take();
}

// A type offered by name to the data loader as an asset (mesh, material, sound clip...).
template <class T>
concept AssetType = requires { T::kAssetType; };

namespace field_detail {
template <FieldKind K>
struct Plain {
    static const FieldType& make(std::string_view name) {
        static const FieldType t{.kind = K, .typeName = name};
        return t;
    }
};
// Kept dependent so that SceneObject need not be complete here.
template <class C, class O>
C* componentOn(O* object) {
    return object ? object->template get<C>() : nullptr;
}
}  // namespace field_detail

#define TARMAC_PLAIN_FIELD(Type, Kind, Name) \
    template <>                              \
    struct FieldTypeOf<Type> {               \
        static const FieldType& get() { return field_detail::Plain<FieldKind::Kind>::make(Name); } \
    };
TARMAC_PLAIN_FIELD(bool, Bool, "bool")
TARMAC_PLAIN_FIELD(int, Int, "int")
TARMAC_PLAIN_FIELD(float, Float, "float")
TARMAC_PLAIN_FIELD(std::string, String, "text")
TARMAC_PLAIN_FIELD(Vec2, Vec2, "vector2")
TARMAC_PLAIN_FIELD(Vec3, Vec3, "vector3")
TARMAC_PLAIN_FIELD(Vec4, Vec4, "vector4 or colour")
TARMAC_PLAIN_FIELD(Quat, Quat, "rotation")
TARMAC_PLAIN_FIELD(Curve, Curve, "curve")
TARMAC_PLAIN_FIELD(LayerMask, LayerMask, "layer mask")
#undef TARMAC_PLAIN_FIELD

// Enums name their values through an `enumNames(E)` function found by argument lookup.
template <class E>
    requires std::is_enum_v<E>
struct FieldTypeOf<E> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::Enum,
            .typeName = "name",
            .enumNames = [] { return std::span<const EnumName>(enumNames(E{})); },
            .enumGet = [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); },
            .enumSet = [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); },
        };
        return t;
    }
};

template <class T>
struct FieldTypeOf<Ref<T>> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::Ref,
            .typeName = "reference",
            .refComponentType = []() -> const ComponentType* {
                if constexpr (std::is_same_v<T, SceneObject>) return nullptr;
                else return &T::staticType();
            },
            .refGet = [](const void* f) -> Referable* { return static_cast<const Ref<T>*>(f)->get(); },
            .refSetObject = [](void* f, SceneObject* object) {
                auto& ref = *static_cast<Ref<T>*>(f);
                if constexpr (std::is_same_v<T, SceneObject>) {
                    ref = object;
                    return object != nullptr;
                } else {
                    T* c = field_detail::componentOn<T>(object);
                    ref = c;
                    return c != nullptr;
                }
            },
            .refSetTarget = [](void* f, Referable* target) {
                auto* typed = dynamic_cast<T*>(target);
                if (!typed) return false;
                *static_cast<Ref<T>*>(f) = typed;
                return true;
            },
        };
        return t;
    }
};

template <AssetType A>
struct FieldTypeOf<std::shared_ptr<const A>> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::Asset,
            .typeName = A::kAssetType,
            .assetType = A::kAssetType,
            .assetSet = [](void* f, std::shared_ptr<const void> a) {
                *static_cast<std::shared_ptr<const A>*>(f) = std::static_pointer_cast<const A>(std::move(a));
            },
            .assetIsSet = [](const void* f) { return static_cast<bool>(*static_cast<const std::shared_ptr<const A>*>(f)); },
        };
        return t;
    }
};

template <class S>
    requires(Describable<S> && !std::is_base_of_v<Component, S>)
struct FieldTypeOf<S> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::Struct,
            .typeName = "object",
            .structFields = []() -> const std::vector<Field>& {
                static const std::vector<Field> fields = describeFields<S>();
                return fields;
            },
        };
        return t;
    }
};

template <class E>
struct FieldTypeOf<std::vector<E>> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::List,
            .typeName = "list",
            .element = []() -> const FieldType& { return FieldTypeOf<E>::get(); },
            .listSize = [](const void* f) { return static_cast<const std::vector<E>*>(f)->size(); },
            .listResize = [](void* f, std::size_t n) { static_cast<std::vector<E>*>(f)->resize(n); },
            .listAt = [](void* f, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(f))[i]; },
        };
        return t;
    }
};

template <>
struct FieldTypeOf<std::vector<bool>> {
    static const FieldType& get() {
        static const FieldType t{
            .kind = FieldKind::List,
            .typeName = "list",
            .element = []() -> const FieldType& { return FieldTypeOf<bool>::get(); },
            .listSize = [](const void* f) { return static_cast<const std::vector<bool>*>(f)->size(); },
            .listResize = [](void* f, std::size_t n) { static_cast<std::vector<bool>*>(f)->resize(n); },
            .listGetBool = [](const void* f, std::size_t i) -> bool { return (*static_cast<const std::vector<bool>*>(f))[i]; },
            .listSetBool = [](void* f, std::size_t i, bool v) { (*static_cast<std::vector<bool>*>(f))[i] = v; },
        };
        return t;
    }
};

}  // namespace tarmac
