#pragma once
// The page manager of a scene (on "Canvas_MainMenu"): every screen is a page, a canvas group
// in `List_GroupCanvas`, addressed by its index there. A switch hides the current page and
// shows the new one at once, inside the request; requests made while a switch is under way
// (by components of the page being shown, as it is activated) are dropped.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/canvas_group.hpp"

namespace tarmac {

// Scene data kept for the designers: an object shown on desktop, on mobile, or both.
struct ObjDesktopMobile {
    Ref<SceneObject> obj;
    bool b_Desktop = true;
    bool b_Mobile = true;
    static void describe(FieldList<ObjDesktopMobile>& f);
};

// The objects of one page.
struct PageObjects {
    std::vector<ObjDesktopMobile> l_Objs;
    static void describe(FieldList<PageObjects>& f);
};

class Menu_Manager : public Component {
    TARMAC_COMPONENT(Menu_Manager)

    std::vector<Ref<ui::CanvasGroup>> List_GroupCanvas;
    int CurrentPage = 0;
    bool b_Coutine = false;
    // Scene data without behaviour in the code.
    std::vector<bool> b_MoreOptions;
    bool b_DesktopOrMobile = true;
    std::vector<PageObjects> l_PageObjects;
    std::vector<PageObjects> l_PageObjectsMoreOptions;

    static void describe(FieldList<Menu_Manager>& f);
    static void describeMethods(MethodList<Menu_Manager>& m);

    // Switches to page `newCanvasNumber`; ignored while a switch is under way. A number
    // outside the list is logged and ignored.
    void GoToOtherPageWithHisNumber(int newCanvasNumber);
    // The same, naming the page by its group; a group that is not in the list is still
    // shown, and CurrentPage then keeps its value.
    void GoToOtherPage(ui::CanvasGroup* newCanvas);
    // The switch itself: its first step runs at once, then it waits one frame and ends.
    Sequence MoveToPosition(Ref<ui::CanvasGroup> G_canvas_01, Ref<ui::CanvasGroup> G_canvas_02);

    void Awake() override;

private:
    void switchTo(ui::CanvasGroup* target);
};

}  // namespace tarmac
