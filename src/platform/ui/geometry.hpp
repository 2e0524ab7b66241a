#pragma once
// Plane geometry of the interface: the mapping from an element's own units to screen pixels,
// rectangle helpers and the nine-way alignment.
#include <array>
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/field.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/draw_list.hpp"

namespace tarmac::ui {

// Scale then offset: how an element's local units (origin at its pivot, y up) land on the
// screen (pixels, origin top left, y down). Interface elements do not rotate.
struct UiMap {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 apply(Vec2 p) const { return offset + scale * p; }
    // The mapping of a child placed at `position` with `localScale`, in this map's units.
    UiMap child(Vec2 position, Vec2 localScale) const { return UiMap{scale * localScale, apply(position)}; }
    // Local point under a screen point; a zero scale gives the offset's local point.
    Vec2 inverse(Vec2 screen) const;
};

// A local rectangle (x0 <= x1, y0 <= y1 in y-up units) mapped to screen pixels, normalised
// so that x0 <= x1 and y0 <= y1 on the screen.
UiRect mapRect(const UiMap& map, const UiRect& local);

inline float width(const UiRect& r) { return r.x1 - r.x0; }
inline float height(const UiRect& r) { return r.y1 - r.y0; }
inline Vec2 centre(const UiRect& r) { return {(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f}; }
inline bool contains(const UiRect& r, Vec2 p) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }
UiRect intersect(const UiRect& a, const UiRect& b);

// Nine-way alignment of texts and layout children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
std::span<const EnumName> enumNames(TextAnchor);
// Horizontal place 0 (left), 0.5 or 1 (right); vertical place 0 (bottom), 0.5 or 1 (top).
float horizontalPlace(TextAnchor a);
float verticalPlace(TextAnchor a);

// The first component of exactly class T on an object (no subclasses), found by comparing
// class descriptions instead of casting: the layout pass asks this for every object.
template <class T, class O>
T* exactComponent(const O& object) {
    for (const auto& c : object.components())
        if (&c->type() == &T::staticType()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace tarmac::ui
