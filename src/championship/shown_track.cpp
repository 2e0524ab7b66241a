/*
 * Reads the menu's current track through field descriptions instead of the menu's own class. The
 * index is fetched first and then applied to the scene list and the title list, which are
 * bounds-checked separately.
 */
#include "championship/shown_track.hpp"

#include <string_view>

#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

namespace {

// The kind must match as well as the name, because callers cast the field's raw address to a type
// chosen by that kind.
const Field* findField(const Component& c, std::string_view name, FieldKind kind) {
    for (const Field& f : c.type().fields())
        if (f.name == name && f.type->kind == kind) return &f;
    return nullptr;
}

// Entry `index` of a list-of-texts field; nothing when absent or out of range.
std::optional<std::string> textAt(Component& c, std::string_view name, int index) {
    const Field* f = findField(c, name, FieldKind::List);
    // The element kind is checked before the cast to std::string below, and a negative index is
    // refused before it is converted to an unsigned size.
    if (!f || f->type->element().kind != FieldKind::String || index < 0) return std::nullopt;
    void* list = f->address(c.type().self(c));
    if (static_cast<std::size_t>(index) >= f->type->listSize(list)) return std::nullopt;
    return *static_cast<const std::string*>(f->type->listAt(list, static_cast<std::size_t>(index)));
}

}  // namespace

std::optional<ShownTrack> shownMenuTrack(const Scene& scene) {
    const SceneObject* menu = scene.find("ScrollMenu_Manager").get();
    if (!menu) return std::nullopt;
    for (const auto& c : menu->components()) {
        // The first MainMenu component decides: if its table cannot be read, the function returns
        // nothing without trying later components.
        if (c->type().name != "MainMenu") continue;
        const Field* current = findField(*c, "CurrentScene", FieldKind::Int);
        if (!current) return std::nullopt;
        const int index = *static_cast<const int*>(current->address(c->type().self(*c)));
        auto sceneName = textAt(*c, "SceneName", index);
        if (!sceneName) return std::nullopt;
        // With index 2, three scenes and two titles, the result is the third scene name with an
        // empty title.
        return ShownTrack{std::move(*sceneName), textAt(*c, "TableName", index).value_or("")};
    }
    return std::nullopt;
}

}  // namespace tarmac
