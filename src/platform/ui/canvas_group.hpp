#pragma once
// A group of interface elements shown and operated as a whole (a page): its alpha fades every
// element below it, `interactable` switches their controls, `blocksRaycasts` lets the pointer
// hit them or pass through. Nested groups combine (alphas multiply, switches must all be on)
// unless a group ignores the ones above it.
#include "platform/core/component.hpp"

namespace tarmac {
class SceneObject;
}

namespace tarmac::ui {

class CanvasGroup : public Component {
    TARMAC_COMPONENT(CanvasGroup)

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static void describe(FieldList<CanvasGroup>& f);
};

// What the groups above an element (and on it) allow.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state inside `group` (when it is enabled).
    GroupState inside(const CanvasGroup& group) const;
};

// The combined state of the enabled groups on `object` and its ancestors.
GroupState groupStateOf(const SceneObject& object);

}  // namespace tarmac::ui
