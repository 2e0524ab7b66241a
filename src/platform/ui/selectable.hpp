#pragma once
// The base of every control that can be selected with keys and pads and pressed with the
// pointer (buttons, sliders, toggles, input fields): interactable switch, colour tint of a
// target graphic by state, and navigation to the neighbouring control.
//
// Navigation: Explicit goes to the four neighbours named in `navigation`; Automatic goes to
// the control whose centre lies best in the pressed direction, seen from the edge of this
// control's rectangle (score = cos(angle) / distance, so nearer and straighter wins);
// Horizontal and Vertical are Automatic on one axis only; None goes nowhere and is never
// chosen by another control's automatic search.
#include <array>
#include <span>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac::ui {

class Selectable;
class EventSystem;

enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };
std::span<const EnumName> enumNames(NavigationMode);

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    static void describe(FieldList<Navigation>& f);
};

enum class Transition { None, ColorTint };
std::span<const EnumName> enumNames(Transition);

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time

    static void describe(FieldList<ColorBlock>& f);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
    TARMAC_COMPONENT(Selectable)

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // found on the same object when empty
    Navigation navigation;

    static void describe(FieldList<Selectable>& f) { describeSelectable(f); }
    template <class T>
    static void describeSelectable(FieldList<T>& f) {
        f.template field<&Selectable::interactable>("interactable");
        f.template field<&Selectable::transition>("transition");
        f.template field<&Selectable::colors>("colors");
        f.template field<&Selectable::targetGraphic>("targetGraphic");
        f.template field<&Selectable::navigation>("navigation");
    }

    // Interactable itself and allowed by every canvas group above it.
    bool isInteractable() const;
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPressed() const { return pointerDown_ || pressedFlash_ > 0; }
    bool hasSelection() const { return selected_; }

    // Makes this the selected object of the scene's event system.
    void select();

    // Where navigation goes from here; nullptr for nowhere.
    virtual Selectable* findSelectableOnLeft();
    virtual Selectable* findSelectableOnRight();
    virtual Selectable* findSelectableOnUp();
    virtual Selectable* findSelectableOnDown();
    // The best control in `direction` (screen axes: x right, y down) by the automatic rule.
    Selectable* findSelectable(Vec2 direction);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnMove(MoveDirection direction) override;

protected:
    // Shows the pressed state for a moment (a press by submit has no pointer to hold it).
    void flashPressed();
    void navigate(Selectable* next);

private:
    void applyTransition(bool instant);

    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    float pressedFlash_ = 0;
    // Colour fade of the target graphic.
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;
    SelectionState shownState_ = SelectionState::Normal;
};

// The scene's event system: the first active, enabled one; nullptr when there is none.
EventSystem* currentEventSystem(const Component& from);

}  // namespace tarmac::ui
