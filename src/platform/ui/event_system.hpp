#pragma once
// The selection service of a scene ("EventSystem" in the scenes): which object is selected
// for keys and pads, and whether navigation events (moves, submit, cancel) are sent. Each
// frame its Update lets the input module on the same object turn the input into interface
// events. Only the first active event system of a scene works.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac::ui {

class EventSystem : public Component {
    TARMAC_COMPONENT(EventSystem)

    Ref<SceneObject> firstSelectedGameObject;  // selected when the scene starts
    bool sendNavigationEvents = true;

    static void describe(FieldList<EventSystem>& f);

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    // Deselects the current object (its deselect handlers run), then selects `object`
    // (its select handlers run); nullptr clears the selection. A call made by a select or
    // deselect handler while a change is under way is ignored and logged.
    void SetSelectedGameObject(SceneObject* object);
    bool alreadySelecting() const { return selecting_; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

}  // namespace tarmac::ui
