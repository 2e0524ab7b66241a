#pragma once
// The race view's parts that depend on how many views share the screen, set once the race is
// set up: with two players each block gets its mark ("P1", "P2"), and side by side each half
// gets its own race clock and countdown (copies of the one-view clock and countdown, which
// would otherwise stand across the divider).
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

class Game_Manager;

class SplitScreenHud : public Component {
    TARMAC_COMPONENT(SplitScreenHud)

    Ref<Game_Manager> gameManager;
    // Shown with one view or one view above the other; hidden side by side.
    std::vector<Ref<SceneObject>> l_OneView;
    // Shown side by side only.
    std::vector<Ref<SceneObject>> l_SideBySide;
    // Shown whenever two players share the screen.
    std::vector<Ref<SceneObject>> l_TwoPlayers;

    static void describe(FieldList<SplitScreenHud>& f);

    void Update() override;

private:
    bool arranged_ = false;
};

// Shows the text of another element (a half's copy of the race clock or the countdown): its
// words and its colour, after every component has written them this frame.
class MirrorText : public Component {
    TARMAC_COMPONENT(MirrorText)

    Ref<ui::Text> source;
    // The text shown; the Text on this object when not set.
    Ref<ui::Text> txt_Copy;

    static void describe(FieldList<MirrorText>& f);

    void LateUpdate() override;
};

}  // namespace tarmac
