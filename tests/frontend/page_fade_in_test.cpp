// A menu page's entrance: drawn barely visible and a little to the left in the frame it is
// shown, at rest and fully visible once its time is over, from the start again at every showing.
#include "frontend/page_fade_in.hpp"

#include "menu_pages.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tarmac::test {
namespace {

class PageFadeInTest : public MenuPages {
protected:
    PageFadeInTest() {
        fade = &page(2).add<PageFadeIn>();
        fade->duration = 0.15f;
        fade->slide = 24;
        rest = page(2).get<ui::RectTransform>()->anchoredPosition;
    }
    float alpha() const { return page(2).get<ui::CanvasGroup>()->alpha; }
    float offset() const { return rest.x - page(2).get<ui::RectTransform>()->anchoredPosition.x; }

    PageFadeIn* fade = nullptr;
    Vec2 rest{0, 0};
};

TEST_F(PageFadeInTest, ThePageFadesAndSlidesInOverItsTimeAtEveryShowing) {
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        pages->GoToOtherPageWithHisNumber(2);
        frames(1);
        EXPECT_LT(alpha(), 0.05f);
        EXPECT_NEAR(offset(), 24, 1);
        std::vector<float> alphas;
        while (fade->entering() && alphas.size() < 100) {
            frames(1);
            alphas.push_back(alpha());
        }
        EXPECT_EQ(alphas.size(), static_cast<std::size_t>(framesIn(0.15)));
        EXPECT_TRUE(std::ranges::is_sorted(alphas));
        EXPECT_EQ(alpha(), 1);
        EXPECT_EQ(offset(), 0);
        frames(3);
        EXPECT_EQ(alpha(), 1) << "left alone once in place";
        pages->GoToOtherPageWithHisNumber(0);
        frames(1);
    }
}

TEST_F(PageFadeInTest, ThePageTakesClicksWhileItFades) {
    int clicks = 0;
    button(2, "btn_Arcade", {200, 200}).onClick.addListener([&] { ++clicks; });
    pages->GoToOtherPageWithHisNumber(2);
    scripted().click(toInput({250, 220}));
    frames(2);  // pressed, then released
    EXPECT_TRUE(fade->entering());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tarmac::test
