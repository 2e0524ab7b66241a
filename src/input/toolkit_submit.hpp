#pragma once
// Whether the interface's own input module takes this frame's press as a submit of the
// selection (and so clicks the selected button itself). Components that act on a pad press
// of their own skip the press then, so that one press never acts twice.
namespace tarmac {

class Input;

namespace ui {
class EventSystem;
}

bool toolkitSubmitsThisFrame(const ui::EventSystem* events, const Input* input);

}  // namespace tarmac
