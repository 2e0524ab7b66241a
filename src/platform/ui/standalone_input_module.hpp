#pragma once
// Turns the input service's state into interface events, once per frame for its event
// system: moves from the horizontal and vertical axes (arrow keys, pad sticks) with a repeat
// while held, submit and cancel from their virtual buttons, and the pointer path shared by
// the mouse and the fingers (enter and exit, down, up, click, drag). The submit input name
// can be changed at run time.
#include <limits>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_events.hpp"

namespace tarmac {
class Input;
struct Pointer;
}  // namespace tarmac

namespace tarmac::ui {

class EventSystem;
class UiSystem;

class StandaloneInputModule : public Component {
    TARMAC_COMPONENT(StandaloneInputModule)

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float inputActionsPerSecond = 10;  // repeat rate of a held direction
    float repeatDelay = 0.5f;          // seconds before a held direction repeats
    float moveDeadZone = 0.6f;         // an axis must pass this to count as a move

    static void describe(FieldList<StandaloneInputModule>& f);

    // One frame of events for `events` (called by the event system's Update).
    void process(EventSystem& events);

private:
    struct PointerState {
        int id = 0;
        bool seen = false;
        Ref<SceneObject> enter;
        std::vector<Ref<SceneObject>> hovered;
        Ref<SceneObject> press;
        Ref<SceneObject> drag;
        Vec2 pressPosition{0, 0};
    };
    // Runtime state, not copied with the component.
    struct State {
        State() = default;
        State(const State&) {}
        State& operator=(const State&) { return *this; }
        std::vector<PointerState> pointers;
        float previousActionTime = -std::numeric_limits<float>::infinity();
        Vec2 lastMove{0, 0};
        int consecutiveMoves = 0;
    };

    void processNavigation(EventSystem& events, Input& input);
    void processPointers(EventSystem& events, Input& input, UiSystem& ui);
    void processPointer(EventSystem& events, const Pointer& p, Vec2 screenSize, UiSystem& ui);
    PointerState& stateFor(int id);
    void enterExit(PointerState& s, SceneObject* newEnter, const PointerEventData& data);
    void press(EventSystem& events, PointerState& s, SceneObject* hit, PointerEventData& data);
    void release(PointerState& s, SceneObject* hit, PointerEventData& data);

    State state_;
};

}  // namespace tarmac::ui
