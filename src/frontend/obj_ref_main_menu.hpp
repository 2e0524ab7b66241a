#pragma once
// The menu's reference holder on "ObjectsReference": the car-selection areas that the mode
// choice, car selection and the track page show or hide.
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class objRef_MainMenu : public Component {
    TARMAC_COMPONENT(objRef_MainMenu)

    bool SeeInspector = false;
    Ref<SceneObject> carSelection_J1;
    Ref<SceneObject> carSelection_J2;
    Ref<SceneObject> carSelection_J3;
    Ref<SceneObject> carSelection_J4;
    Ref<SceneObject> carSelection_J4Plus;  // the extra CPU cars
    Ref<SceneObject> J4Plus_J2_Camera3D;   // second preview camera of the extra-cars area
    bool showOnlyP1andP2 = false;
    bool showMoreThan4Cars = true;

    static void describe(FieldList<objRef_MainMenu>& f) {
        f.field<&objRef_MainMenu::SeeInspector>("SeeInspector");
        f.field<&objRef_MainMenu::carSelection_J1>("carSelection_J1");
        f.field<&objRef_MainMenu::carSelection_J2>("carSelection_J2");
        f.field<&objRef_MainMenu::carSelection_J3>("carSelection_J3");
        f.field<&objRef_MainMenu::carSelection_J4>("carSelection_J4");
        f.field<&objRef_MainMenu::carSelection_J4Plus>("carSelection_J4Plus");
        f.field<&objRef_MainMenu::J4Plus_J2_Camera3D>("J4Plus_J2_Camera3D");
        f.field<&objRef_MainMenu::showOnlyP1andP2>("showOnlyP1andP2");
        f.field<&objRef_MainMenu::showMoreThan4Cars>("showMoreThan4Cars");
    }
};

}  // namespace tarmac
