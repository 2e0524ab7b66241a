/*
 * Keeps a value between two limits, lets pointer and move input change it, and shows it through
 * the anchors of a fill and a handle. Pointer input becomes a fraction of the area the handle
 * moves in; move input adds or subtracts a step, but only where navigation offers no neighbour.
 * Only anchors are written here, so the rectangles follow at the next layout.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/scene_object.hpp"

namespace tarmac::ui {

namespace {
constexpr std::array<EnumName, 4> kDirections{
    {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}};
}

std::span<const EnumName> enumNames(SliderDirection) { return kDirections; }

void Slider::describe(FieldList<Slider>& f) {
    describeSelectable(f);
    f.field<&Slider::fillRect>("fillRect");
    f.field<&Slider::handleRect>("handleRect");
    f.field<&Slider::direction>("direction");
    f.field<&Slider::minValue>("minValue");
    f.field<&Slider::maxValue>("maxValue");
    f.field<&Slider::wholeNumbers>("wholeNumbers");
    f.field<&Slider::value>("value");
    f.field<&Slider::onValueChanged>("onValueChanged");
}

float Slider::clampValue(float v) const {
    // The limits may be given in either order; std::clamp itself requires the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    // Clamping comes before the comparison, so pushing past a limit the value already sits on
    // raises no event. Listeners run after the value and the anchors are updated.
    const float next = clampValue(v);
    if (next == value) return;
    setValueWithoutNotify(next);
    onValueChanged.invoke(log(), value);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Swapped limits work: from 10 to 0, a value of 7.5 gives
    // -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::updateVisuals() {
    // A fraction of 0.25 on a reversed slider becomes 0.75: the fill spans 0.75 to 1, still a
    // quarter of the length, and the handle sits at 0.75.
    const float n = reversed() ? 1.0f - normalizedValue() : normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        if (reversed())
            lo[axis] = n;
        else
            hi[axis] = n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Equal anchors on the slider's axis leave the handle's length to its sizeDelta, while on
        // the other axis it stretches with its parent.
        lo[axis] = hi[axis] = n;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

// Repeated here so that direct writes to value, the limits or the direction show as well, since
// they pass through no setter.
void Slider::LateUpdate() { updateVisuals(); }

void Slider::updateFromPointer(Vec2 screen) {
    // The area the handle or the fill moves in: their parent, else the slider itself.
    RectTransform* area = nullptr;
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (!area && r && r->object().parent()) area = r->object().parent()->get<RectTransform>();
    if (!area) area = get<RectTransform>();
    // Before the first layout there is no screen map to convert the pointer with.
    if (!area || !area->laidOut()) return;
    const Vec2 local = area->screenMap().inverse(screen);
    const UiRect& r = area->rect();
    const int axis = horizontal() ? 0 : 1;
    const float lo = axis == 0 ? r.x0 : r.y0, hi = axis == 0 ? r.x1 : r.y1;
    if (hi <= lo) return;
    // In an area from -100 to 100 a local position of 50 gives 150 / 200 = 0.75, or 0.25 when
    // reversed. A pointer dragged beyond the end holds the limit.
    float n = std::clamp((local[axis] - lo) / (hi - lo), 0.0f, 1.0f);
    if (reversed()) n = 1.0f - n;
    setNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isInteractable()) updateFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (isActiveAndEnabled() && isInteractable()) updateFromPointer(e.position);
}

// On its own axis a slider steps its value instead of navigating, unless navigation names a
// neighbour there explicitly.
Selectable* Slider::findSelectableOnLeft() {
    // The null result is what makes OnMove step the value.
    if (horizontal() && navigation.mode == NavigationMode::Automatic) return nullptr;
    return Selectable::findSelectableOnLeft();
}
Selectable* Slider::findSelectableOnRight() {
    if (horizontal() && navigation.mode == NavigationMode::Automatic) return nullptr;
    return Selectable::findSelectableOnRight();
}
Selectable* Slider::findSelectableOnUp() {
    if (!horizontal() && navigation.mode == NavigationMode::Automatic) return nullptr;
    return Selectable::findSelectableOnUp();
}
Selectable* Slider::findSelectableOnDown() {
    if (!horizontal() && navigation.mode == NavigationMode::Automatic) return nullptr;
    return Selectable::findSelectableOnDown();
}

void Slider::OnMove(MoveDirection d) {
    if (!isActiveAndEnabled() || !isInteractable()) {
        Selectable::OnMove(d);
        return;
    }
    // The sign flips with the direction, so that the handle moves the way the key points: on a
    // reversed horizontal slider Right lowers the value, which moves the handle right.
    const float step = reversed() ? -stepSize() : stepSize();
    const bool along = horizontal() ? (d == MoveDirection::Left || d == MoveDirection::Right)
                                    : (d == MoveDirection::Up || d == MoveDirection::Down);
    if (along) {
        Selectable* next = d == MoveDirection::Left    ? findSelectableOnLeft()
                           : d == MoveDirection::Right ? findSelectableOnRight()
                           : d == MoveDirection::Up    ? findSelectableOnUp()
                                                       : findSelectableOnDown();
        if (!next) {
            const bool increase = d == MoveDirection::Right || d == MoveDirection::Up;
            setValue(value + (increase ? step : -step));
            return;
        }
    }
    Selectable::OnMove(d);
}

}  // namespace tarmac::ui
