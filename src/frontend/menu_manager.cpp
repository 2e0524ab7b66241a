/*
 * Keeps one page of a menu scene on show by activating one canvas group and deactivating another.
 * Awake finds the page the scene starts on; both GoToOtherPage methods then check b_Coutine and
 * pass a target to switchTo, which pairs it with the current page, updates CurrentPage and starts
 * MoveToPosition. The exchange happens before that sequence's only wait, so b_Coutine guards just
 * the moments when objects are being switched off and on.
 */
#include "frontend/menu_manager.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void ObjDesktopMobile::describe(FieldList<ObjDesktopMobile>& f) {
    f.field<&ObjDesktopMobile::obj>("obj");
    f.field<&ObjDesktopMobile::b_Desktop>("b_Desktop");
    f.field<&ObjDesktopMobile::b_Mobile>("b_Mobile");
}

void PageObjects::describe(FieldList<PageObjects>& f) { f.field<&PageObjects::l_Objs>("l_Objs"); }

void Menu_Manager::describe(FieldList<Menu_Manager>& f) {
    f.field<&Menu_Manager::List_GroupCanvas>("List_GroupCanvas");
    f.field<&Menu_Manager::CurrentPage>("CurrentPage");
    f.field<&Menu_Manager::b_Coutine>("b_Coutine");
    f.field<&Menu_Manager::b_MoreOptions>("b_MoreOptions");
    f.field<&Menu_Manager::b_DesktopOrMobile>("b_DesktopOrMobile");
    f.field<&Menu_Manager::l_PageObjects>("l_PageObjects");
    f.field<&Menu_Manager::l_PageObjectsMoreOptions>("l_PageObjectsMoreOptions");
}

void Menu_Manager::describeMethods(MethodList<Menu_Manager>& m) {
    m.method<&Menu_Manager::GoToOtherPageWithHisNumber>("GoToOtherPageWithHisNumber");
}

void Menu_Manager::Awake() {
    // The first active group wins: with entries 1 and 2 both active, CurrentPage becomes 1. When
    // none is active it keeps the value it already had.
    for (std::size_t i = 0; i < List_GroupCanvas.size(); ++i) {
        const ui::CanvasGroup* g = List_GroupCanvas[i].get();
        if (g && g->object().activeInHierarchy()) {
            CurrentPage = static_cast<int>(i);
            return;
        }
    }
}

void Menu_Manager::GoToOtherPageWithHisNumber(int newCanvasNumber) {
    if (b_Coutine) return;
    // With three pages, 0 to 2 pass. The size is cast to int so that the comparison stays signed.
    if (newCanvasNumber < 0 || newCanvasNumber >= static_cast<int>(List_GroupCanvas.size())) {
        log().error("Menu_Manager on " + object().name() + ": there is no page " + std::to_string(newCanvasNumber) +
                    " (the scene has " + std::to_string(List_GroupCanvas.size()) + ")");
        return;
    }
    switchTo(List_GroupCanvas[static_cast<std::size_t>(newCanvasNumber)].get());
}

void Menu_Manager::GoToOtherPage(ui::CanvasGroup* newCanvas) {
    if (b_Coutine) return;
    switchTo(newCanvas);
}

void Menu_Manager::switchTo(ui::CanvasGroup* target) {
    Ref<ui::CanvasGroup> current;
    // The outgoing page is read before CurrentPage is overwritten below. An index outside the list
    // leaves `current` empty, so nothing is hidden and the target is still shown.
    if (CurrentPage >= 0 && CurrentPage < static_cast<int>(List_GroupCanvas.size()))
        current = List_GroupCanvas[static_cast<std::size_t>(CurrentPage)];
    Sequence move = MoveToPosition(current, target);
    for (std::size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (target && List_GroupCanvas[i].get() == target) {
            CurrentPage = static_cast<int>(i);
            break;
        }
    startSequence("MoveToPosition", std::move(move));
}

Sequence Menu_Manager::MoveToPosition(Ref<ui::CanvasGroup> G_canvas_01, Ref<ui::CanvasGroup> G_canvas_02) {
    // Raised before setActive can run other components' code, which could otherwise start a second
    // switch inside this one.
    b_Coutine = true;
    if (ui::CanvasGroup* old = G_canvas_01.get()) {
        old->interactable = false;
        old->blocksRaycasts = false;
        old->alpha = 0;
        old->object().setActive(false);
    }
    // Components of the new page that ask for a page while it is activated meet b_Coutine.
    if (ui::CanvasGroup* next = G_canvas_02.get()) {
        // Showing comes after hiding so that a request for the page already on show ends with it
        // visible; the reverse order would leave it inactive.
        next->object().setActive(true);
        next->blocksRaycasts = true;
        next->alpha = 1;
        next->interactable = true;
    }
    // Lowered before the wait, so a further request in the same frame is accepted once the
    // exchange is done.
    b_Coutine = false;
    co_await nextFrame();
}

}  // namespace tarmac
