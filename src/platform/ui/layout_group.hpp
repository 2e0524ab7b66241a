#pragma once
// Rows: a vertical layout container stacks its active children from the top, with padding,
// spacing and a child alignment, and may set their widths and heights. A LayoutElement on a
// child gives its preferred and flexible sizes or takes it out of the layout. A child whose
// size the container controls and that has no preferred size counts as 0 tall (or wide)
// before the force-expand share; an uncontrolled child keeps its own size.
#include "platform/core/component.hpp"
#include "platform/ui/geometry.hpp"

namespace tarmac::ui {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void describe(FieldList<RectOffset>& f);
};

class LayoutElement : public Component {
    TARMAC_COMPONENT(LayoutElement)

    bool ignoreLayout = false;
    float preferredWidth = -1;  // negative: the element's own width
    float preferredHeight = -1;
    float flexibleWidth = -1;  // negative: none
    float flexibleHeight = -1;

    static void describe(FieldList<LayoutElement>& f);
};

class VerticalLayoutGroup : public Component {
    TARMAC_COMPONENT(VerticalLayoutGroup)

    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    static void describe(FieldList<VerticalLayoutGroup>& f);

    // Places the children inside `rect` (this element's local rectangle) by setting their
    // anchors to the top left corner and their positions and sizes. Called by the layout
    // pass before the children are laid out.
    void arrange(const UiRect& rect);
};

}  // namespace tarmac::ui
