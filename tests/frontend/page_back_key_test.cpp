// Going back a page: Escape and the players' pad Back buttons click the shown page's
// "btn_Back", except where a player bound Escape to an action, on pages that handle their own
// way back, and while a page switch is under way; and a page shown gives its first button the
// focus.
#include "frontend/page_back_key.hpp"

#include "frontend/select_on_show.hpp"
#include "menu_pages.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::test {
namespace {

class BackKeyTest : public MenuPages {
protected:
    BackKeyTest() {
        back = &scene().create("BackKey").add<PageBackKey>();
        back->menuManager = pages;
        for (int n = 0; n < kPages; ++n) backButton(n).onClick.addListener([this, n] { clicked.push_back(n); });
    }
    ui::Button& backButton(int n) const { return *page(n).findChild("btn_Back")->get<ui::Button>(); }
    // Shows page n, then presses `key` for one frame.
    std::vector<int> pressOn(int n, std::string_view key) {
        pages->GoToOtherPageWithHisNumber(n);
        frames(1);
        clicked.clear();
        scripted().tap(key);
        frames(2);
        return clicked;
    }

    PageBackKey* back = nullptr;
    std::vector<int> clicked;
};

TEST_F(BackKeyTest, EscapeAndThePadBackButtonsClickTheShownPagesBack) {
    store().setString(keys::binding(1, keys::device::Pad, keys::action::Back), "Joystick1Button17");
    store().setString(keys::binding(2, keys::device::Pad, keys::action::Back), "Joystick2Button3");
    struct Case {
        int page;
        std::string_view key;
        std::vector<int> clicked;
    };
    const Case cases[] = {
        {2, "Escape", {2}},           {0, "Escape", {0}},          {11, "Escape", {11}}, {3, "Joystick1Button17", {3}},
        {4, "Joystick2Button3", {4}}, {4, "Joystick1Button3", {}},  // not a Back binding
        {2, "Backspace", {}},         {2, "Return", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + std::string(c.key));
        EXPECT_EQ(pressOn(c.page, c.key), c.clicked);
    }
}

TEST_F(BackKeyTest, EscapeBoundToAnActionIsLeftToThatAction) {
    for (const auto& [player, action] : {std::pair{1, keys::action::Respawn}, std::pair{2, keys::action::Left}}) {
        store().deleteAll();
        EXPECT_EQ(pressOn(2, "Escape"), std::vector<int>{2});
        store().setString(keys::binding(player, keys::device::Desktop, action), "Escape");
        EXPECT_EQ(pressOn(2, "Escape"), std::vector<int>{}) << "player " << player << " " << action;
    }
}

TEST_F(BackKeyTest, PagesWithTheirOwnWayBackAndUnclickableButtonsAreLeftAlone) {
    back->l_PagesWithOwnBack = {6};
    EXPECT_EQ(pressOn(6, "Escape"), std::vector<int>{});
    backButton(5).interactable = false;
    EXPECT_EQ(pressOn(5, "Escape"), std::vector<int>{});
    page(7).findChild("btn_Back")->setActive(false);
    EXPECT_EQ(pressOn(7, "Escape"), std::vector<int>{});
    EXPECT_EQ(pressOn(8, "Escape"), std::vector<int>{8}) << "the control case";
}

TEST_F(BackKeyTest, OneEscapeGoesBackOnePage) {
    // The mode page's Back shows the hub, whose own Back must not be clicked by the same press.
    backButton(2).onClick.addListener([this] { pages->GoToOtherPageWithHisNumber(0); });
    EXPECT_EQ(pressOn(2, "Escape"), std::vector<int>{2});
    EXPECT_EQ(pages->CurrentPage, 0);
}

TEST_F(BackKeyTest, AShownPageSelectsItsFirstButton) {
    ui::Button& arcade = button(2, "btn_Arcade");
    page(2).add<SelectOnShow>().firstSelected = &arcade.object();
    ui::Button& solo = button(0, "btn_Solo");
    events->SetSelectedGameObject(&solo.object());
    pages->GoToOtherPageWithHisNumber(2);
    EXPECT_EQ(selectedName(), "btn_Arcade");
    pages->GoToOtherPageWithHisNumber(3);  // a page without one keeps the selection
    EXPECT_EQ(selectedName(), "btn_Arcade");
}

}  // namespace
}  // namespace tarmac::test
