#pragma once
// The place and size of an interface element inside its parent's rectangle: anchors (fractions
// of the parent's rectangle), a pivot (fraction of its own), a size offset and a position of
// the pivot relative to the anchors. The scale comes from the object's Transform. Units are
// the canvas's reference units, y up; the canvas's layout pass computes the rectangles.
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/geometry.hpp"

namespace tarmac::ui {

class RectTransform : public Component {
    TARMAC_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    static void describe(FieldList<RectTransform>& f);

    // Places the pivot at `p` from the parent's pivot (the Transform's local position); the
    // anchored position follows at the next layout. Writing the Transform's local position
    // directly has the same effect.
    void setLocalPosition(Vec3 p);

    // Results of the last layout.
    bool laidOut() const { return laidOut_; }
    // The rectangle in local units around the pivot (x0 = -pivot.x * width, ...).
    const UiRect& rect() const { return rect_; }
    Vec2 size() const { return {rect_.x1 - rect_.x0, rect_.y1 - rect_.y0}; }
    // Local units to screen pixels.
    const UiMap& screenMap() const { return map_; }
    UiRect screenRect() const { return mapRect(map_, rect_); }

    // Lays this element out inside `parentRect` (in the parent's local units, mapped to the
    // screen by `parentMap`).
    void layout(const UiRect& parentRect, const UiMap& parentMap);
    // Sets the results directly (the canvas's own rectangle).
    void setLayout(const UiRect& rect, const UiMap& map);

private:
    UiRect rect_{};
    UiMap map_{};
    bool laidOut_ = false;
    // The pivot position written to the Transform at the last layout: a different value
    // found there later means someone moved the element through its Transform.
    Vec2 writtenPosition_{0, 0};
    bool wrotePosition_ = false;
    bool positionFromTransform_ = false;
};

}  // namespace tarmac::ui
