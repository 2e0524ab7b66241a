#pragma once
// Interface events and the handlers that receive them. A component takes an event by deriving
// from its handler class as well as from Component; only active and enabled components get
// events. Pointer events go to the handler on the element hit or the nearest one above it
// (so a click on a button's label reaches the button); selection, move, submit and cancel go
// to the selected object itself.
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac::ui {

enum class MoveDirection { Left, Up, Right, Down, None };

struct PointerEventData {
    int pointerId = -1;   // -1 the mouse, 0 and up touches
    Vec2 position{0, 0};  // screen pixels, origin top left, y down
    Vec2 delta{0, 0};     // since the last frame
    Vec2 pressPosition{0, 0};
    Ref<SceneObject> pointerEnter;  // element under the pointer
    Ref<SceneObject> pointerPress;  // object that took the press
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Called every frame the pointer moves while it holds the press it started on this object.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class MoveHandler {
public:
    virtual ~MoveHandler() = default;
    virtual void OnMove(MoveDirection direction) = 0;
};
class SubmitHandler {
public:
    virtual ~SubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class CancelHandler {
public:
    virtual ~CancelHandler() = default;
    virtual void OnCancel() = 0;
};

// The active, enabled handlers of kind H on `object`, in component order.
template <class H>
std::vector<H*> handlersOn(const SceneObject& object) {
    std::vector<H*> out;
    if (!object.activeInHierarchy()) return out;
    for (const auto& c : object.components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

// The object itself or its nearest ancestor that has a handler of kind H; nullptr if none.
template <class H>
SceneObject* handlerObject(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        if (!handlersOn<H>(*o).empty()) return o;
    return nullptr;
}

// Calls `call(handler)` on every handler of kind H on `object`; false when it has none.
template <class H, class F>
bool execute(SceneObject* object, F&& call) {
    if (!object) return false;
    const auto handlers = handlersOn<H>(*object);
    for (H* h : handlers) call(*h);
    return !handlers.empty();
}

}  // namespace tarmac::ui
