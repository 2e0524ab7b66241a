/*
 * Folds the groups on an object and its ancestors into one GroupState, working from the top of the
 * tree down.
 */
#include "platform/ui/canvas_group.hpp"

#include "platform/core/scene_object.hpp"

namespace tarmac::ui {

void CanvasGroup::describe(FieldList<CanvasGroup>& f) {
    f.field<&CanvasGroup::alpha>("alpha");
    f.field<&CanvasGroup::interactable>("interactable");
    f.field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
    f.field<&CanvasGroup::ignoreParentGroups>("ignoreParentGroups");
}

GroupState GroupState::inside(const CanvasGroup& group) const {
    // A disabled group changes nothing, so its ignoreParentGroups has no effect either.
    if (!group.enabled()) return *this;
    // A fresh state drops everything gathered so far, including groups listed earlier on the same
    // object.
    GroupState g = group.ignoreParentGroups ? GroupState{} : *this;
    // Alpha 0.5 inside a group of 0.5 gives 0.25.
    g.alpha *= group.alpha;
    g.interactable = g.interactable && group.interactable;
    g.blocksRaycasts = g.blocksRaycasts && group.blocksRaycasts;
    return g;
}

GroupState groupStateOf(const SceneObject& object) {
    // The groups above come first, unless a group here ignores them.
    bool ignoreAbove = false;
    for (const auto& c : object.components())
        if (&c->type() == &CanvasGroup::staticType()) {
            const auto& g = static_cast<const CanvasGroup&>(*c);
            ignoreAbove = ignoreAbove || (g.enabled() && g.ignoreParentGroups);
        }
    // The recursion ends at the root or at an ignoring group, whose inside call would discard the
    // state from above anyway.
    GroupState state = !ignoreAbove && object.parent() ? groupStateOf(*object.parent()) : GroupState{};
    for (const auto& c : object.components())
        if (&c->type() == &CanvasGroup::staticType()) state = state.inside(static_cast<const CanvasGroup&>(*c));
    return state;
}

}  // namespace tarmac::ui
