#pragma once
// Walks an object's descendants, inactive ones included, depth first.
#include "platform/core/scene_object.hpp"

namespace tarmac {

template <class F>
void forEachDescendant(const SceneObject& root, F&& visit) {
    for (const auto& child : root.children()) {
        visit(*child);
        forEachDescendant(*child, visit);
    }
}

// The first descendant named `name`, or nullptr.
inline SceneObject* findDescendant(const SceneObject& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (auto* found = findDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace tarmac
