/*
 * Tracks how a control is being used, tints its graphic to match and finds the control a move
 * leads to. Event handlers mostly just set flags; Update derives one state from them and starts a
 * colour fade when it differs from the state shown. The selection belongs to the event system:
 * select and navigate ask it for a change, and selected_ is set by OnSelect and OnDeselect and
 * read afresh in OnEnable. Automatic navigation scores the controls listed by the UiSystem after a
 * layout.
 */
#include "platform/ui/selectable.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/ui_system.hpp"

namespace tarmac::ui {

namespace {
constexpr std::array<EnumName, 5> kNavigationModes{
    {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Automatic", 3}, {"Explicit", 4}}};
constexpr std::array<EnumName, 2> kTransitions{{{"None", 0}, {"ColorTint", 1}}};

// Explicit is false on both axes here; the findSelectableOn... methods deal with it before they
// ask.
bool allowsHorizontal(NavigationMode m) { return m == NavigationMode::Horizontal || m == NavigationMode::Automatic; }
bool allowsVertical(NavigationMode m) { return m == NavigationMode::Vertical || m == NavigationMode::Automatic; }
}  // namespace

std::span<const EnumName> enumNames(NavigationMode) { return kNavigationModes; }
std::span<const EnumName> enumNames(Transition) { return kTransitions; }

void Navigation::describe(FieldList<Navigation>& f) {
    f.field<&Navigation::mode>("mode");
    f.field<&Navigation::selectOnUp>("selectOnUp");
    f.field<&Navigation::selectOnDown>("selectOnDown");
    f.field<&Navigation::selectOnLeft>("selectOnLeft");
    f.field<&Navigation::selectOnRight>("selectOnRight");
}

void ColorBlock::describe(FieldList<ColorBlock>& f) {
    f.field<&ColorBlock::normalColor>("normalColor");
    f.field<&ColorBlock::highlightedColor>("highlightedColor");
    f.field<&ColorBlock::pressedColor>("pressedColor");
    f.field<&ColorBlock::selectedColor>("selectedColor");
    f.field<&ColorBlock::disabledColor>("disabledColor");
    f.field<&ColorBlock::colorMultiplier>("colorMultiplier");
    f.field<&ColorBlock::fadeDuration>("fadeDuration");
}

EventSystem* currentEventSystem(const Component& from) {
    if (from.object().isTemplate()) return nullptr;
    // When the interface system exists its answer is final, even a null one; the scene search is
    // not tried after it.
    if (auto* ui = from.engine().service<UiSystem>()) return ui->currentEventSystem(from.engine());
    // Without the interface system (tests of game code), search the scene.
    for (EventSystem* es : from.scene().findComponents<EventSystem>())
        if (es->enabled()) return es;
    return nullptr;
}

bool Selectable::isInteractable() const { return interactable && groupStateOf(object()).interactable; }

// The order of the tests is the priority. A click that also selects shows Pressed while held and
// Selected after release, even with the pointer still inside; Disabled hides all the others.
SelectionState Selectable::currentState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::select() {
    if (EventSystem* es = currentEventSystem(*this)) es->SetSelectedGameObject(&object());
}

void Selectable::Awake() {
    // Fills only an empty reference, so a target on another object is kept.
    if (!targetGraphic) targetGraphic = get<Graphic>();
}

void Selectable::OnEnable() {
    // The selection may have changed while this control was disabled, so the flag is taken from
    // the event system before the first state is worked out.
    if (EventSystem* es = currentEventSystem(*this)) selected_ = es->currentSelectedGameObject() == &object();
    shownState_ = currentState();
    applyTransition(true);
}

void Selectable::OnDisable() {
    // Forgets the pointer and any flash, so that the control does not come back highlighted or
    // pressed from an earlier use. The graphic is left in the normal colour at once, since Update
    // will not be there to run a fade.
    pointerInside_ = false;
    pointerDown_ = false;
    pressedFlash_ = 0;
    shownState_ = SelectionState::Normal;
    applyTransition(true);
}

void Selectable::Update() {
    const float dt = time().unscaledDeltaTime;
    // Counted down before the state is read, so the frame in which the flash runs out already
    // leaves Pressed.
    if (pressedFlash_ > 0) pressedFlash_ = std::max(0.0f, pressedFlash_ - dt);
    const SelectionState state = currentState();
    if (state != shownState_) {
        shownState_ = state;
        applyTransition(false);
    }
    // A fade started just above takes its first step in the same frame: with a length of 0.1 and a
    // dt of 0.02 it is already at 0.2 of the way. An instant change has length 0 and skips this
    // block, which also keeps the division away from zero.
    if (fadeElapsed_ < fadeLength_) {
        fadeElapsed_ = std::min(fadeLength_, fadeElapsed_ + dt);
        if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
            g->setTint(glm::mix(fadeFrom_, fadeTo_, fadeElapsed_ / fadeLength_));
    }
}

void Selectable::applyTransition(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (shownState_) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    c *= colors.colorMultiplier;
    // Starts from the tint on screen rather than the old state's colour, so a change in the middle
    // of a fade does not jump.
    fadeFrom_ = g->tint();
    fadeTo_ = c;
    fadeElapsed_ = 0;
    fadeLength_ = instant ? 0.0f : std::max(0.0f, colors.fadeDuration);
    if (fadeLength_ == 0) g->setTint(c);
}

// Lasts as long as the fade, but at least 0.05 seconds, so that a press is still visible when
// fadeDuration is 0.
void Selectable::flashPressed() { pressedFlash_ = std::max(colors.fadeDuration, 0.05f); }

void Selectable::OnPointerEnter(const PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEventData&) { pointerInside_ = false; }

void Selectable::OnPointerDown(const PointerEventData&) {
    // The press also selects, so that keys carry on from where the pointer was.
    if (isInteractable() && navigation.mode != NavigationMode::None) select();
    // Set even when the control is not interactable; currentState tests that first, so Disabled
    // still shows.
    pointerDown_ = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }
void Selectable::OnSelect() { selected_ = true; }
void Selectable::OnDeselect() { selected_ = false; }

void Selectable::navigate(Selectable* next) {
    // With no usable neighbour the selection stays where it is.
    if (!next || !next->isActiveAndEnabled()) return;
    if (EventSystem* es = currentEventSystem(*this)) es->SetSelectedGameObject(&next->object());
}

void Selectable::OnMove(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            navigate(findSelectableOnLeft());
            break;
        case MoveDirection::Right:
            navigate(findSelectableOnRight());
            break;
        case MoveDirection::Up:
            navigate(findSelectableOnUp());
            break;
        case MoveDirection::Down:
            navigate(findSelectableOnDown());
            break;
        case MoveDirection::None:
            break;
    }
}

Selectable* Selectable::findSelectableOnLeft() {
    // An empty explicit neighbour means nowhere; it does not fall back to the automatic search.
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnLeft.get();
    return allowsHorizontal(navigation.mode) ? findSelectable({-1, 0}) : nullptr;
}
Selectable* Selectable::findSelectableOnRight() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnRight.get();
    return allowsHorizontal(navigation.mode) ? findSelectable({1, 0}) : nullptr;
}
Selectable* Selectable::findSelectableOnUp() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnUp.get();
    // Up is negative because the search works in screen axes, where y grows downwards.
    return allowsVertical(navigation.mode) ? findSelectable({0, -1}) : nullptr;
}
Selectable* Selectable::findSelectableOnDown() {
    if (navigation.mode == NavigationMode::Explicit) return navigation.selectOnDown.get();
    return allowsVertical(navigation.mode) ? findSelectable({0, 1}) : nullptr;
}

Selectable* Selectable::findSelectable(Vec2 direction) {
    if (object().isTemplate()) return nullptr;
    UiSystem* ui = engine().service<UiSystem>();
    if (!ui) return nullptr;
    // Brings the rectangles up to date before this control and the candidates are compared.
    ui->layout(engine());
    const auto* self = ui->find(this);
    if (!self || glm::length(direction) == 0) return nullptr;
    const Vec2 dir = glm::normalize(direction);
    // The point on this control's edge in that direction.
    const UiRect& r = self->screenRect;
    // Scales the larger component to 1 so that the point lands on the edge. For direction (0.6,
    // 0.8) this gives (0.75, 1), and in a rectangle 100 by 40 the start lies (37.5, 20) from the
    // centre, on the bottom edge.
    const Vec2 edgeDir = std::abs(dir.x) > std::abs(dir.y) ? dir / std::abs(dir.x) : dir / std::abs(dir.y);
    const Vec2 from = centre(r) + Vec2{width(r), height(r)} * edgeDir * 0.5f;
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (const auto& candidate : ui->selectables()) {
        Selectable* s = candidate.selectable;
        if (s == this || !s->isActiveAndEnabled() || !s->isInteractable() || s->navigation.mode == NavigationMode::None)
            continue;
        const Vec2 to = centre(candidate.screenRect) - from;
        const float along = glm::dot(dir, to);
        // Drops centres behind or exactly beside the start point. What remains has a non-zero
        // distance, so the division below is defined.
        if (along <= 0) continue;
        // A centre 100 straight ahead scores 100 / 10000 = 0.01, while one 60 ahead and 60 aside
        // scores 60 / 7200 = 0.0083, so the straight one wins although it is farther. On a tie the
        // earlier candidate stays.
        const float score = along / glm::dot(to, to);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace tarmac::ui
