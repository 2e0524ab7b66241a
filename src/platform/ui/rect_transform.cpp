/*
 * Works out an element's rectangle and screen map from its parent's results, so parents must be
 * laid out before their children. Each layout also writes the pivot position into the Transform
 * and remembers it, which lets the next one tell a move made through the Transform from a change
 * of anchoredPosition.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/transform.hpp"

namespace tarmac::ui {

void RectTransform::describe(FieldList<RectTransform>& f) {
    f.field<&RectTransform::anchorMin>("anchorMin");
    f.field<&RectTransform::anchorMax>("anchorMax");
    f.field<&RectTransform::anchoredPosition>("anchoredPosition");
    f.field<&RectTransform::sizeDelta>("sizeDelta");
    f.field<&RectTransform::pivot>("pivot");
}

void RectTransform::setLocalPosition(Vec3 p) {
    transform().setLocalPosition(p);
    positionFromTransform_ = true;
}

void RectTransform::layout(const UiRect& parentRect, const UiMap& parentMap) {
    const Vec2 parentMin{parentRect.x0, parentRect.y0};
    const Vec2 parentSize{parentRect.x1 - parentRect.x0, parentRect.y1 - parentRect.y0};
    const Vec2 lo = parentMin + parentSize * anchorMin;
    const Vec2 hi = parentMin + parentSize * anchorMax;
    // Anchors at 0 and 1 in a parent 200 wide with sizeDelta.x = -20 give a width of 180; with
    // equal anchors sizeDelta is the size itself.
    const Vec2 size = (hi - lo) + sizeDelta;
    // The anchors' reference point: the anchor itself, or the point of the anchor box
    // under the pivot when the anchors are apart.
    const Vec2 reference = lo + (hi - lo) * pivot;

    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // Compared only once a layout has written a position. If both the Transform and
    // anchoredPosition changed since then, the Transform wins.
    const bool moved = wrotePosition_ && (local.x != writtenPosition_.x || local.y != writtenPosition_.y);
    if (positionFromTransform_ || moved) anchoredPosition = Vec2{local.x, local.y} - reference;
    positionFromTransform_ = false;

    const Vec2 position = reference + anchoredPosition;
    t.setLocalPosition({position.x, position.y, local.z});
    writtenPosition_ = position;
    wrotePosition_ = true;

    rect_ = UiRect{-pivot.x * size.x, -pivot.y * size.y, (1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
    const Vec3 s = t.localScale();
    map_ = parentMap.child(position, {s.x, s.y});
    laidOut_ = true;
}

void RectTransform::setLayout(const UiRect& rect, const UiMap& map) {
    rect_ = rect;
    map_ = map;
    laidOut_ = true;
}

}  // namespace tarmac::ui
