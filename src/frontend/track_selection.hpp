#pragma once
// The "TrackSelection" object: the car-selection panels of players 2 to 4 that share the
// track page's screen area, and what leaving the track page restores for the current mode
// and player count (panels, the Time Trial button, the second slot's label and arrows, the
// cars on their display points).
#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class CarSelection;
namespace ui {
class Text;
}

class TrackSelection : public Component {
    TARMAC_COMPONENT(TrackSelection)

    Ref<SceneObject> J2;  // car-selection panels of players 2, 3 and 4
    Ref<SceneObject> J3;
    Ref<SceneObject> J4;
    Ref<CarSelection> carSelection;
    Ref<SceneObject> button_Trial;        // the Time Trial mode button
    Ref<ui::Text> TextPlayer2;            // label of the second car slot
    Ref<SceneObject> Buttons_Choose_Car;  // player 2's car arrows

    static void describe(FieldList<TrackSelection>& f);
    static void describeMethods(MethodList<TrackSelection>& m);

    void BackFromTrackSelection();
    // Shows the extra-cars area of "ObjectsReference" when it is meant to be shown.
    void KVR_ActivateMoreThan4Cars();

private:
    void restorePanels();
    void restoreSecondSlot();
};

}  // namespace tarmac
