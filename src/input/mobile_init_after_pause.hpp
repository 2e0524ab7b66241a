#pragma once
// Brings the touch layer back when the pause page closes, but only in a game that showed it
// when the scene started: a game played without it never gets it after a pause.
//
// The layer is shown only where a player can touch the screen: on a desktop without a touch
// screen it is hidden when the scene is created (so it is not recorded as shown), and the
// first touch on the screen brings it in from then on (at once over the race view, at the
// end of a pause otherwise).
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

class MobileInitAfterPause : public Component {
    TARMAC_COMPONENT(MobileInitAfterPause)

    Ref<SceneObject> MobileInputCanvas;
    // The layer was shown when the scene started.
    bool b_MobileInputActivated = false;

    static void describe(FieldList<MobileInitAfterPause>& f);
    static void describeMethods(MethodList<MobileInitAfterPause>& m);

    void Awake() override;
    void Start() override;
    void Update() override;
    // Shows the touch layer again when it was shown at scene start.
    void ActivateMobileInput();

private:
    bool touchScreen() const;
    void bindPlayerOne();
    // The layer was hidden for want of a touch screen and waits for a first touch.
    bool waitingForTouch_ = false;
};

}  // namespace tarmac
