#include "frontend/toggle_sound_manager.hpp"

namespace tarmac {

void ToggleSoundManager::describe(FieldList<ToggleSoundManager>& f) {
    f.field<&ToggleSoundManager::clic>("clic");
    f.field<&ToggleSoundManager::audioListener>("audioListener");
    f.field<&ToggleSoundManager::toggle>("toggle");
}

void ToggleSoundManager::describeMethods(MethodList<ToggleSoundManager>& m) {
    m.method<&ToggleSoundManager::GamePadMuteUnMuteSound>("GamePadMuteUnMuteSound");
}

void ToggleSoundManager::GamePadMuteUnMuteSound() {
    if (AudioSource* click = clic.get()) click->Play();
    AudioManager* manager = audioListener.get();
    ui::Toggle* sound = toggle.get();
    if (!manager || !sound) return;
    // Flipped silently: the toggle's own listeners (the manager itself, as scenes wire it)
    // would otherwise make the same change twice.
    sound->setIsOnWithoutNotify(!sound->isOn);
    manager->MuteUnmuteAudio(sound->isOn);
}

}  // namespace tarmac
