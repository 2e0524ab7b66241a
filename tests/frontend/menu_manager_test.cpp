// The page manager: the page on show at start, immediate switches, requests dropped while a
// page is being activated, bad page numbers, unlisted groups, and buttons that ask for pages.
#include "frontend/menu_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"

namespace tarmac::testing {
namespace {

using ui::CanvasGroup;

// Asks for a page when its object is activated, as a page's own components may.
class PageRequester : public Component {
    TARMAC_COMPONENT(PageRequester)

    int page = 0;
    bool sawSwitchUnderWay = false;
    int activations = 0;
    void OnEnable() override {
        ++activations;
        auto* manager = scene().find("Canvas_MainMenu").get<Menu_Manager>();
        if (!manager) return;
        sawSwitchUnderWay = manager->b_Coutine;
        manager->GoToOtherPageWithHisNumber(page);
    }
};

class MenuManagerTest : public ::testing::Test {
protected:
    // "Canvas_MainMenu" with `pages` page groups; the pages listed in `active` start active.
    Menu_Manager& build(int pages, std::initializer_list<int> active) {
        auto root = std::make_unique<SceneObject>("Canvas_MainMenu");
        auto& manager = root->add<Menu_Manager>();
        for (int i = 0; i < pages; ++i) {
            SceneObject& page = root->addChild("Page" + std::to_string(i));
            auto& group = page.add<CanvasGroup>();
            manager.List_GroupCanvas.push_back(&group);
            page.setActive(std::find(active.begin(), active.end(), i) != active.end());
            groups.push_back(&group);
        }
        engine.scene().adopt(std::move(root));
        return manager;
    }
    bool shown(int page) const {
        const CanvasGroup& g = *groups[static_cast<std::size_t>(page)];
        return g.object().activeSelf() && g.alpha == 1 && g.interactable && g.blocksRaycasts;
    }
    bool hidden(int page) const {
        const CanvasGroup& g = *groups[static_cast<std::size_t>(page)];
        return !g.object().activeSelf() && g.alpha == 0 && !g.interactable && !g.blocksRaycasts;
    }

    Engine engine{EngineOptions{.fixedFrameDuration = 1.0 / 60.0, .seed = 1, .logToStderr = false}};
    std::vector<CanvasGroup*> groups;
};

TEST_F(MenuManagerTest, TheFirstActivePageIsTheCurrentOneAtStart) {
    struct Case {
        std::initializer_list<int> active;
        int expected;
    };
    const Case cases[] = {{{2, 3}, 2}, {{0}, 0}, {{}, 0}, {{4}, 4}};
    for (const auto& c : cases) {
        Menu_Manager& m = build(5, c.active);
        EXPECT_EQ(m.CurrentPage, c.expected);
        m.object().destroy();
        engine.frame();
        groups.clear();
    }
}

TEST_F(MenuManagerTest, ASwitchHidesTheOldPageAndShowsTheNewOneAtOnce) {
    Menu_Manager& m = build(4, {1});
    m.GoToOtherPageWithHisNumber(3);
    EXPECT_EQ(m.CurrentPage, 3);
    EXPECT_TRUE(hidden(1));
    EXPECT_TRUE(shown(3));
    EXPECT_FALSE(m.b_Coutine);
    // The switch sequence waits one frame before it ends.
    EXPECT_TRUE(m.isSequenceRunning("MoveToPosition"));
    engine.frame();
    EXPECT_FALSE(m.isSequenceRunning("MoveToPosition"));
    m.GoToOtherPageWithHisNumber(0);
    EXPECT_TRUE(hidden(3));
    EXPECT_TRUE(shown(0));
}

TEST_F(MenuManagerTest, ARequestMadeWhileAPageIsActivatedIsDroppedNotQueued) {
    Menu_Manager& m = build(4, {0});
    auto& requester = groups[2]->object().add<PageRequester>();  // inactive: no OnEnable yet
    requester.page = 3;
    m.GoToOtherPageWithHisNumber(2);
    EXPECT_EQ(requester.activations, 1);
    EXPECT_TRUE(requester.sawSwitchUnderWay);
    EXPECT_EQ(m.CurrentPage, 2);
    EXPECT_TRUE(shown(2));
    EXPECT_FALSE(groups[3]->object().activeSelf());
    engine.runFrames(3);
    EXPECT_EQ(m.CurrentPage, 2);  // nothing was queued
    // A request made afterwards is served.
    m.GoToOtherPageWithHisNumber(3);
    EXPECT_EQ(m.CurrentPage, 3);
    EXPECT_TRUE(shown(3));
    EXPECT_TRUE(hidden(2));
}

TEST_F(MenuManagerTest, PageNumbersOutsideTheListAreLoggedAndIgnored) {
    Menu_Manager& m = build(3, {1});
    for (int bad : {-1, 3, 99}) {
        SCOPED_TRACE(bad);
        m.GoToOtherPageWithHisNumber(bad);
        EXPECT_EQ(m.CurrentPage, 1);
        EXPECT_TRUE(shown(1));
    }
    EXPECT_EQ(engine.log().count("there is no page"), 3u);
}

TEST_F(MenuManagerTest, GoToOtherPageFindsTheGroupsIndexOrKeepsTheNumberForUnlistedGroups) {
    Menu_Manager& m = build(3, {0});
    m.List_GroupCanvas.push_back(groups[1]);  // listed twice: the first entry counts
    m.GoToOtherPage(groups[1]);
    EXPECT_EQ(m.CurrentPage, 1);
    EXPECT_TRUE(shown(1));
    EXPECT_TRUE(hidden(0));

    SceneObject& loose = engine.scene().create("LoadingPage");
    auto& unlisted = loose.add<CanvasGroup>();
    loose.setActive(false);
    m.GoToOtherPage(&unlisted);
    EXPECT_EQ(m.CurrentPage, 1);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(unlisted.alpha, 1);
    EXPECT_TRUE(hidden(1));
    m.GoToOtherPage(nullptr);  // no group: the current page is still hidden
    EXPECT_TRUE(hidden(1));
}

TEST_F(MenuManagerTest, AButtonAsksForAPageByNumberThroughItsClickCall) {
    Menu_Manager& m = build(3, {0});
    SceneObject& buttonObject = groups[0]->object().addChild("btn_Next");
    auto& button = buttonObject.add<ui::Button>();
    ui::PersistentCall call;
    call.target = &m.object();
    call.component = "Menu_Manager";
    call.method = "GoToOtherPageWithHisNumber";
    call.intArgument = 2;
    button.onClick.calls.push_back(call);
    button.press();
    EXPECT_EQ(m.CurrentPage, 2);
    EXPECT_TRUE(shown(2));
    // The button's page is now hidden: the button is out of reach.
    EXPECT_FALSE(button.isActiveAndEnabled());
}

}  // namespace
}  // namespace tarmac::testing
