#pragma once
// Escape and the players' pad Back buttons go back a page in the menus: they click the
// "btn_Back" of the page on show, as the pointer would. Escape is left alone when a player
// bound it to an action on the keyboard. Pages that handle their own way back (a screen
// that captures keys) are listed in `l_PagesWithOwnBack`.
#include <vector>

#include "platform/core/component.hpp"

namespace tarmac {

class Engine;
class Menu_Manager;

// Escape (unless a player bound it on the keyboard) or a player's pad Back went down this
// frame; also for screens that go back their own way.
bool backKeyWentDown(const Engine& engine);

class PageBackKey : public Component {
    TARMAC_COMPONENT(PageBackKey)

    Ref<Menu_Manager> menuManager;
    std::vector<int> l_PagesWithOwnBack;

    static constexpr const char* kBackButton = "btn_Back";

    static void describe(FieldList<PageBackKey>& f);

    void Update() override;

    // Clicks the shown page's back button; false when the page has none to click.
    bool goBack() const;

private:
    bool backPressed() const;
};

}  // namespace tarmac
