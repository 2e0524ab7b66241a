/*
 * Turns a key or pad press into a click on the shown page's back button. Update first rules out a
 * running page switch and the pages listed with their own back, then asks backKeyWentDown for the
 * press and lets goBack find the button and click it.
 */
#include "frontend/page_back_key.hpp"

#include <algorithm>
#include <string>

#include "frontend/menu_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key_code.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/button.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

void PageBackKey::describe(FieldList<PageBackKey>& f) {
    f.field<&PageBackKey::menuManager>("menuManager");
    f.field<&PageBackKey::l_PagesWithOwnBack>("l_PagesWithOwnBack");
}

void PageBackKey::Update() {
    if (!menuManager || menuManager->b_Coutine) return;
    if (std::ranges::find(l_PagesWithOwnBack, menuManager->CurrentPage) != l_PagesWithOwnBack.end()) return;
    if (backPressed()) goBack();
}

bool PageBackKey::backPressed() const { return backKeyWentDown(engine()); }

// Read from the store each press, so that a binding changed on the remapping page counts at once.
bool backKeyWentDown(const Engine& engine) {
    const Input* input = engine.service<Input>();
    // Ends here in frames without a press, which spares the store reads below.
    if (!input || !input->anyWentDown()) return false;
    const SettingsStore* store = engine.service<SettingsStore>();
    const std::string_view escape = keyName(KeyCode::Escape);
    bool escapeBound = false;
    for (int player = 1; player <= keys::BindingPlayerCount; ++player) {
        if (!store) break;
        const std::string padBack = store->getString(keys::binding(player, keys::device::Pad, keys::action::Back));
        // A pad's Back counts at once, whatever Escape is bound to; an empty binding is skipped.
        if (!padBack.empty() && input->wentDown(padBack)) return true;
        for (std::string_view action : keys::BindingActions)
            escapeBound =
                escapeBound || store->getString(keys::binding(player, keys::device::Desktop, action)) == escape;
    }
    // Decided after the loop, since a binding by the last player also takes Escape away; without a
    // store no binding is known and Escape counts.
    return !escapeBound && input->wentDown(KeyCode::Escape);
}

bool PageBackKey::goBack() const {
    // With no manager, -1 fails the range test first, so the pointer is not followed.
    const int page = menuManager ? menuManager->CurrentPage : -1;
    if (page < 0 || page >= static_cast<int>(menuManager->List_GroupCanvas.size())) return false;
    const ui::CanvasGroup* group = menuManager->List_GroupCanvas[static_cast<std::size_t>(page)].get();
    SceneObject* back = group ? group->object().findChild(kBackButton) : nullptr;
    ui::Button* button = back && back->activeInHierarchy() ? back->get<ui::Button>() : nullptr;
    if (!button || !button->isInteractable()) return false;
    button->press();
    return true;
}

}  // namespace tarmac
