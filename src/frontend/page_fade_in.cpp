/*
 * Runs the entrance from a timer: OnEnable restarts it, LateUpdate advances it and apply turns its
 * progress into alpha and position, until elapsed_ reaches duration.
 */
#include "frontend/page_fade_in.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tarmac {

void PageFadeIn::describe(FieldList<PageFadeIn>& f) {
    f.field<&PageFadeIn::duration>("duration");
    f.field<&PageFadeIn::slide>("slide");
}

void PageFadeIn::Awake() {
    if (auto* rect = get<ui::RectTransform>()) restPosition_ = rect->anchoredPosition;
}

void PageFadeIn::OnEnable() {
    elapsed_ = 0;
    firstFrame_ = true;
}

// The frame the page is shown in counts as its first step: it is drawn barely visible.
void PageFadeIn::LateUpdate() {
    if (!entering()) return;
    if (!firstFrame_) elapsed_ += time().unscaledDeltaTime;
    firstFrame_ = false;
    // Clamped, so the step that passes duration lands exactly on full alpha and the rest position.
    apply(duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f);
}

void PageFadeIn::apply(float progress) {
    // Halfway, progress 0.5 gives 1 - 0.25 = 0.75: alpha 0.75 and, with slide 24, 6 units left of
    // rest.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    if (auto* group = get<ui::CanvasGroup>()) group->alpha = eased;
    if (auto* rect = get<ui::RectTransform>()) rect->anchoredPosition = restPosition_ - Vec2{slide * (1.0f - eased), 0};
}

}  // namespace tarmac
