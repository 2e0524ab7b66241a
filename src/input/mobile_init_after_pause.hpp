#pragma once
// Brings the touch layer back when the pause page closes, but only in a game that showed it
// when the scene started: a game played without it never gets it after a pause.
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

    void Start() override;
    // Shows the touch layer again when it was shown at scene start.
    void ActivateMobileInput();
};

}  // namespace tarmac
