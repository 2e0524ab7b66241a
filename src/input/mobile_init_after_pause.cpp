/*
 * Records at Start whether the touch layer was visible and lets that answer decide every later
 * request to show it.
 */
#include "input/mobile_init_after_pause.hpp"

namespace tarmac {

void MobileInitAfterPause::describe(FieldList<MobileInitAfterPause>& f) {
    f.field<&MobileInitAfterPause::MobileInputCanvas>("MobileInputCanvas");
    f.field<&MobileInitAfterPause::b_MobileInputActivated>("b_MobileInputActivated");
}

void MobileInitAfterPause::describeMethods(MethodList<MobileInitAfterPause>& m) {
    m.method<&MobileInitAfterPause::ActivateMobileInput>("ActivateMobileInput");
}

void MobileInitAfterPause::Start() {
    // Taken once, before a pause can hide the layer. An unset canvas counts as not shown.
    b_MobileInputActivated = MobileInputCanvas && MobileInputCanvas->activeInHierarchy();
}

void MobileInitAfterPause::ActivateMobileInput() {
    if (b_MobileInputActivated && MobileInputCanvas) MobileInputCanvas->setActive(true);
}

}  // namespace tarmac
