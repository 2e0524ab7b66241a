/*
 * Polls the input service and turns its state into handler calls on scene objects. Navigation runs
 * before pointers, so moves and submits go to the object selected before this frame's presses are
 * handled. Each pointer id has a record, kept between frames, of what it hovers, has pressed and
 * may drag. The pointer pass updates the records of the pointers it handles, then releases, exits
 * and erases the rest.
 */
#include "platform/ui/standalone_input_module.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/ui_system.hpp"

namespace tarmac::ui {

void StandaloneInputModule::describe(FieldList<StandaloneInputModule>& f) {
    f.field<&StandaloneInputModule::horizontalAxis>("horizontalAxis");
    f.field<&StandaloneInputModule::verticalAxis>("verticalAxis");
    f.field<&StandaloneInputModule::submitButton>("submitButton");
    f.field<&StandaloneInputModule::cancelButton>("cancelButton");
    f.field<&StandaloneInputModule::inputActionsPerSecond>("inputActionsPerSecond");
    f.field<&StandaloneInputModule::repeatDelay>("repeatDelay");
    f.field<&StandaloneInputModule::moveDeadZone>("moveDeadZone");
}

void StandaloneInputModule::process(EventSystem& events) {
    Input* input = engine().service<Input>();
    if (!input) return;
    if (events.sendNavigationEvents) processNavigation(events, *input);
    if (UiSystem* ui = engine().service<UiSystem>()) processPointers(events, *input, *ui);
}

void StandaloneInputModule::processNavigation(EventSystem& events, Input& input) {
    const float now = time().unscaledTime;
    const Vec2 move{input.axisRaw(horizontalAxis), input.axisRaw(verticalAxis)};
    bool moved = false;
    // Centred axes restart the count but keep `previousActionTime`, so tapping the same direction
    // quickly is still held to the repeat rate.
    if (std::abs(move.x) < 1e-6f && std::abs(move.y) < 1e-6f) {
        state_.consecutiveMoves = 0;
    } else {
        // The first step of a held direction waits `repeatDelay`, the next ones the repeat
        // rate; turning by 90 degrees or more starts over.
        const bool similar = glm::dot(move, state_.lastMove) > 0;
        // With the defaults, a direction held from time 0 steps at once, then just after 0.5 s,
        // 0.6 s, 0.7 s and so on. A turn waits only the repeat interval, 0.1 s. A rate of 0 or
        // less removes that interval.
        const float wait = similar && state_.consecutiveMoves == 1
                               ? repeatDelay
                               : (inputActionsPerSecond > 0 ? 1.0f / inputActionsPerSecond : 0.0f);
        if (now > state_.previousActionTime + wait) {
            MoveDirection dir = MoveDirection::None;
            if (std::abs(move.x) >= moveDeadZone || std::abs(move.y) >= moveDeadZone) {
                // The larger axis decides and a tie goes to the vertical one: (0.7, 0.7) moves up.
                if (std::abs(move.x) > std::abs(move.y))
                    dir = move.x > 0 ? MoveDirection::Right : MoveDirection::Left;
                else
                    dir = move.y > 0 ? MoveDirection::Up : MoveDirection::Down;
            }
            if (dir != MoveDirection::None) {
                execute<MoveHandler>(events.currentSelectedGameObject(), [&](MoveHandler& h) { h.OnMove(dir); });
                // After a turn the count ends at 1, so the new direction gets its own full
                // `repeatDelay` before repeating.
                if (!similar) state_.consecutiveMoves = 0;
                ++state_.consecutiveMoves;
                state_.previousActionTime = now;
                state_.lastMove = move;
                moved = true;
            } else {
                state_.consecutiveMoves = 0;
            }
        }
    }
    // A frame that moved sends no submit or cancel, so neither can land on an object that the move
    // has only just selected.
    if (moved) return;
    if (!submitButton.empty() && input.buttonDown(submitButton))
        execute<SubmitHandler>(events.currentSelectedGameObject(), [](SubmitHandler& h) { h.OnSubmit(); });
    if (!cancelButton.empty() && input.buttonDown(cancelButton))
        execute<CancelHandler>(events.currentSelectedGameObject(), [](CancelHandler& h) { h.OnCancel(); });
}

// Finds the record of a pointer or adds one. Adding may reallocate the vector, so the returned
// reference holds only until the next new id is added.
StandaloneInputModule::PointerState& StandaloneInputModule::stateFor(int id) {
    for (auto& s : state_.pointers)
        if (s.id == id) return s;
    PointerState& s = state_.pointers.emplace_back();
    s.id = id;
    return s;
}

void StandaloneInputModule::processPointers(EventSystem& events, Input& input, UiSystem& ui) {
    // processPointer sets the mark again; records still unmarked after the loop belong to pointers
    // that were not handled this frame.
    for (auto& s : state_.pointers) s.seen = false;
    // Fingers take precedence: a system that turns touches into mouse events too would
    // otherwise press everything twice.
    const bool touching = !input.touches().empty();
    // The interface is laid out only for a pointer to hit (without one, as in headless
    // races, nothing here needs it).
    bool laidOut = false;
    Vec2 screen{0, 0};
    for (const Pointer& p : input.pointers()) {
        // The skipped mouse stays unmarked, so a press it was holding is released below as if the
        // mouse had gone.
        if (touching && p.id == kMousePointerId) continue;
        if (!laidOut) {
            ui.layout(engine());
            screen = ui.screenSize(engine());
            laidOut = true;
        }
        processPointer(events, p, screen, ui);
    }
    // Pointers that went away (the mouse left, a finger's last frame passed).
    for (auto& s : state_.pointers) {
        if (s.seen) continue;
        PointerEventData data;
        data.pointerId = s.id;
        // Without an object under the pointer this sends up but no click. A finger whose Ended
        // phase was handled has `press` cleared already and is not released twice.
        if (s.press) release(s, nullptr, data);
        enterExit(s, nullptr, data);
    }
    std::erase_if(state_.pointers, [](const PointerState& s) { return !s.seen; });
}

void StandaloneInputModule::processPointer(EventSystem& events, const Pointer& p, Vec2 screen, UiSystem& ui) {
    PointerState& s = stateFor(p.id);
    s.seen = true;
    PointerEventData data;
    data.pointerId = p.id;
    // The input service counts from the bottom left, y up; the interface from the top left.
    data.position = {p.position.x, screen.y - p.position.y};
    // Only the sign changes here, as the screen height cancels out in a difference; a position
    // does need it: y 100 on a screen 600 high becomes 500.
    data.delta = {p.delta.x, -p.delta.y};
    data.pressPosition = s.pressPosition;
    SceneObject* hit = ui.raycast(data.position);
    data.pointerEnter = hit;
    const bool finger = p.id != kMousePointerId;
    switch (p.phase) {
        case PointerPhase::Began:
            // Enter comes before down, so a finger, which had no earlier hover, still delivers
            // both in that order.
            enterExit(s, hit, data);
            press(events, s, hit, data);
            break;
        case PointerPhase::Ended:
            release(s, hit, data);
            // A lifted finger points at nothing and leaves all it hovered; the mouse stays over
            // what it hit.
            enterExit(s, finger ? nullptr : hit, data);
            break;
        case PointerPhase::Moved:
            enterExit(s, hit, data);
            // Drags go to the object captured at the press, not the one under the pointer, so
            // dragging goes on after the pointer leaves it.
            if (SceneObject* d = s.drag.get()) {
                data.pointerPress = s.press;
                execute<DragHandler>(d, [&](DragHandler& h) { h.OnDrag(data); });
            }
            break;
        case PointerPhase::Stationary:
        case PointerPhase::Hover:
            enterExit(s, hit, data);
            break;
    }
}

namespace {

// Nearest object that is a or b itself or an ancestor of both; nullptr when they share none or
// either is null.
SceneObject* commonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->parent())
        for (SceneObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

// Moves the hover from the old element to the new one, parents included. Going from A to B inside
// one panel exits A and enters B, while the panel, their common root, hears nothing.
void StandaloneInputModule::enterExit(PointerState& s, SceneObject* newEnter, const PointerEventData& data) {
    SceneObject* old = s.enter.get();
    // `old` is null at first and also when the entered object was destroyed; `hovered` then still
    // lists the parents that are owed an exit. With `old` null there is no common root, so the new
    // element's whole chain is entered.
    if (!newEnter || !old) {
        // Leave everything hovered so far (objects destroyed meanwhile are skipped).
        for (auto& h : s.hovered)
            execute<PointerExitHandler>(h.get(), [&](PointerExitHandler& x) { x.OnPointerExit(data); });
        s.hovered.clear();
        s.enter = nullptr;
        if (!newEnter) return;
        old = nullptr;
    }
    if (old == newEnter) return;
    // Exit up to the common ancestor, enter from there down to the new element.
    SceneObject* root = commonRoot(old, newEnter);
    for (SceneObject* t = old; t && t != root; t = t->parent()) {
        execute<PointerExitHandler>(t, [&](PointerExitHandler& x) { x.OnPointerExit(data); });
        std::erase_if(s.hovered, [&](const Ref<SceneObject>& r) { return r.get() == t || !r; });
    }
    s.enter = newEnter;
    for (SceneObject* t = newEnter; t && t != root; t = t->parent()) {
        execute<PointerEnterHandler>(t, [&](PointerEnterHandler& x) { x.OnPointerEnter(data); });
        s.hovered.push_back(t);
    }
}

void StandaloneInputModule::press(EventSystem& events, PointerState& s, SceneObject* hit, PointerEventData& data) {
    s.pressPosition = data.position;
    data.pressPosition = data.position;
    // A press away from the selected control takes the selection away.
    if (handlerObject<SelectHandler>(hit) != events.currentSelectedGameObject()) events.SetSelectedGameObject(nullptr);
    SceneObject* pressed = handlerObject<PointerDownHandler>(hit);
    if (pressed) {
        data.pointerPress = pressed;
        execute<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        // An element that handles clicks but not presses is still remembered, so that the release
        // can click it.
        pressed = handlerObject<PointerClickHandler>(hit);
    }
    s.press = pressed;
    s.drag = handlerObject<DragHandler>(hit);
}

// Sends up to the pressed object wherever the pointer is now, then perhaps a click. Clearing
// `press` and `drag` afterwards ends the capture, so later movement drags nothing.
void StandaloneInputModule::release(PointerState& s, SceneObject* hit, PointerEventData& data) {
    SceneObject* pressed = s.press.get();
    data.pointerPress = s.press;
    execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the release over the object that took the press.
    if (pressed && handlerObject<PointerClickHandler>(hit) == pressed)
        execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    s.press = nullptr;
    s.drag = nullptr;
}

}  // namespace tarmac::ui
