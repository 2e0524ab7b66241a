#pragma once
// The short entrance of a menu page: each time the page is shown it fades in and slides into
// place from `slide` units to the left, over `duration` seconds of real time, easing out. The
// page works from its first frame; only its look moves. The page manager shows a page at full
// visibility inside the request, so the fade is written after the frame's hooks, before the
// page is drawn.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

class PageFadeIn : public Component {
    TARMAC_COMPONENT(PageFadeIn)

    float duration = 0.15f;
    float slide = 24;

    static void describe(FieldList<PageFadeIn>& f);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    bool entering() const { return elapsed_ < duration; }

private:
    void apply(float progress);

    Vec2 restPosition_{0, 0};
    float elapsed_ = 0;
    bool firstFrame_ = false;
};

}  // namespace tarmac
