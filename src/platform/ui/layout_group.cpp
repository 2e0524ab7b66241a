/*
 * Stacks the active children of an object from top to bottom inside a given rectangle. A first
 * pass collects the size wishes of each child that takes part, their sums tell how much height is
 * left over, and a second pass writes anchors, size and position into each child's RectTransform.
 * The passes are separate because a cell's height depends on the totals of all rows.
 */
#include "platform/ui/layout_group.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tarmac::ui {

void RectOffset::describe(FieldList<RectOffset>& f) {
    f.field<&RectOffset::left>("left");
    f.field<&RectOffset::right>("right");
    f.field<&RectOffset::top>("top");
    f.field<&RectOffset::bottom>("bottom");
}

void LayoutElement::describe(FieldList<LayoutElement>& f) {
    f.field<&LayoutElement::ignoreLayout>("ignoreLayout");
    f.field<&LayoutElement::preferredWidth>("preferredWidth");
    f.field<&LayoutElement::preferredHeight>("preferredHeight");
    f.field<&LayoutElement::flexibleWidth>("flexibleWidth");
    f.field<&LayoutElement::flexibleHeight>("flexibleHeight");
}

void VerticalLayoutGroup::describe(FieldList<VerticalLayoutGroup>& f) {
    f.field<&VerticalLayoutGroup::padding>("padding");
    f.field<&VerticalLayoutGroup::spacing>("spacing");
    f.field<&VerticalLayoutGroup::childAlignment>("childAlignment");
    f.field<&VerticalLayoutGroup::childControlWidth>("childControlWidth");
    f.field<&VerticalLayoutGroup::childControlHeight>("childControlHeight");
    f.field<&VerticalLayoutGroup::childForceExpandWidth>("childForceExpandWidth");
    f.field<&VerticalLayoutGroup::childForceExpandHeight>("childForceExpandHeight");
}

namespace {

struct Row {
    RectTransform* rt;
    float preferredWidth, preferredHeight, flexibleHeight;
};

}  // namespace

void VerticalLayoutGroup::arrange(const UiRect& rect) {
    std::vector<Row> rows;
    for (const auto& child : object().children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = exactComponent<RectTransform>(*child);
        if (!rt) continue;
        const LayoutElement* le = exactComponent<LayoutElement>(*child);
        // Only an enabled layout element can take its child out of the layout; a disabled one
        // counts as absent.
        if (le && le->enabled() && le->ignoreLayout) continue;
        const bool useLe = le && le->enabled();
        // A controlled size starts from the layout element's preferred size (0 without
        // one), never from the size this container set last time.
        Row r{rt, childControlWidth ? 0.0f : rt->sizeDelta.x, childControlHeight ? 0.0f : rt->sizeDelta.y, 0};
        // A negative preferred size means not set, while 0 is a real wish.
        if (useLe && le->preferredWidth >= 0) r.preferredWidth = le->preferredWidth;
        if (useLe && le->preferredHeight >= 0) r.preferredHeight = le->preferredHeight;
        if (useLe && le->flexibleHeight > 0) r.flexibleHeight = le->flexibleHeight;
        // Gives each row a share of at least 1; a larger share of its own is kept, so rows with 1
        // and 3 still split the space 1 to 3.
        if (childForceExpandHeight) r.flexibleHeight = std::max(r.flexibleHeight, 1.0f);
        rows.push_back(r);
    }
    if (rows.empty()) return;

    const float innerWidth = std::max(0.0f, (rect.x1 - rect.x0) - padding.left - padding.right);
    const float innerHeight = std::max(0.0f, (rect.y1 - rect.y0) - padding.top - padding.bottom);
    // Spacing lies only between rows. The return above for an empty list matters here, as size() -
    // 1 would wrap around.
    float content = spacing * static_cast<float>(rows.size() - 1);
    float flexible = 0;
    for (const Row& r : rows) {
        content += r.preferredHeight;
        flexible += r.flexibleHeight;
    }
    // Space left over goes to the flexible rows (their cells grow); without any, the block of
    // rows is placed by the child alignment.
    const float extra = innerHeight - content;
    // With an inner height of 100, two rows of 20 and a spacing of 10, extra is 50; shares of 1
    // and 3 make cells of 32.5 and 57.5.
    const bool expand = extra > 0 && flexible > 0;
    // Rows that are too tall together start at the top padding and run past the bottom, whatever
    // the alignment.
    const float blockOffset = expand || extra <= 0 ? 0.0f : extra * (1.0f - verticalPlace(childAlignment));
    const float h = horizontalPlace(childAlignment);
    const float v = verticalPlace(childAlignment);

    float y = static_cast<float>(padding.top) + blockOffset;  // from the top edge, downwards
    for (const Row& r : rows) {
        const float cell = r.preferredHeight + (expand ? extra * r.flexibleHeight / flexible : 0.0f);
        const float height = childControlHeight ? cell : r.rt->sizeDelta.y;
        const float width = childControlWidth
                                ? (childForceExpandWidth ? innerWidth : std::min(r.preferredWidth, innerWidth))
                                : r.rt->sizeDelta.x;
        // A child that keeps its own height is placed within its cell by the vertical alignment;
        // for a controlled height this is 0.
        const float inCell = (cell - height) * (1.0f - v);
        const float x = static_cast<float>(padding.left) + (innerWidth - width) * h;
        RectTransform& rt = *r.rt;
        // With both anchors on the parent's top left corner, sizeDelta is the child's actual size
        // and the position is measured from that corner.
        rt.anchorMin = rt.anchorMax = Vec2{0, 1};
        rt.sizeDelta = Vec2{width, height};
        // The position is that of the pivot, with y up. A child of 80 x 20 with a centred pivot at
        // x = 10, y = 30 and inCell 0 gets (50, -40).
        rt.anchoredPosition = Vec2{x + width * rt.pivot.x, -(y + inCell) - height * (1.0f - rt.pivot.y)};
        y += cell + spacing;
    }
}

}  // namespace tarmac::ui
