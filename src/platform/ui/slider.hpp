#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider, or
// stepped by the left and right moves (a tenth of the range, or 1 with whole numbers) when
// navigation does not lead elsewhere. The fill and the handle follow the value.
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace tarmac::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumName> enumNames(SliderDirection);

class Slider : public Selectable, public DragHandler {
    TARMAC_COMPONENT(Slider)

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    static void describe(FieldList<Slider>& f);

    // Clamped to the range (and rounded with whole numbers); listeners hear of a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * n); }
    float stepSize() const { return wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f; }

    Selectable* findSelectableOnLeft() override;
    Selectable* findSelectableOnRight() override;
    Selectable* findSelectableOnUp() override;
    Selectable* findSelectableOnDown() override;

    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnMove(MoveDirection d) override;

private:
    float clampValue(float v) const;
    bool horizontal() const {
        return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    }
    bool reversed() const {
        return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    }
    void updateFromPointer(Vec2 screen);
    void updateVisuals();
};

}  // namespace tarmac::ui
