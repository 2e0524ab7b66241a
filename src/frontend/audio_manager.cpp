/*
 * Keeps one volume value in step between the settings store, the audio master volume, a slider and
 * a toggle. Start takes the value from the store, and afterwards the two bound handlers replace it
 * and pass it on through storeAndApply. Each service and widget is looked up and skipped if
 * absent, so the rest still works without it.
 */
#include "frontend/audio_manager.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

// A stored value that is no volume (from an older or damaged store) is kept in range.
float validVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

}  // namespace

void AudioManager::describe(FieldList<AudioManager>& f) {
    f.field<&AudioManager::volume>("volume");
    f.field<&AudioManager::tmpSliderVolume>("tmpSliderVolume");
    f.field<&AudioManager::tmpToggleEnebleAudio>("tmpToggleEnebleAudio");
}

void AudioManager::describeMethods(MethodList<AudioManager>& m) {
    m.method<&AudioManager::ChangeGlobalVolume>("ChangeGlobalVolume");
    m.method<&AudioManager::MuteUnmuteAudio>("MuteUnmuteAudio");
}

void AudioManager::Start() {
    auto* store = engine().service<SettingsStore>();
    if (store && store->hasKey(keys::GlobalVolume)) {
        // A stored 1.7 is applied as 1 and a stored NaN also as 1; the corrected value is not
        // written back here.
        volume = validVolume(store->getFloat(keys::GlobalVolume));
    } else {
        volume = 1;
        // Writing the default makes the key exist, so the next start takes the branch above.
        if (store) store->setFloat(keys::GlobalVolume, volume);
    }
    if (ui::Slider* slider = tmpSliderVolume.get()) slider->setValueWithoutNotify(volume);
    if (auto* audio = engine().service<Audio>()) audio->setMasterVolume(volume);
    // A stored silence leaves the toggle as the scene set it.
    if (ui::Toggle* toggle = tmpToggleEnebleAudio.get(); toggle && volume != 0) toggle->setIsOnWithoutNotify(true);
}

void AudioManager::ChangeGlobalVolume(float newVolume) {
    volume = newVolume;
    storeAndApply();
    ui::Toggle* toggle = tmpToggleEnebleAudio.get();
    if (!toggle) return;
    // Only exactly 0 counts as off: a volume of 0.01 still switches the toggle on.
    if (volume == 0) toggle->setIsOnWithoutNotify(false);
    else if (!toggle->isOn) toggle->setIsOnWithoutNotify(true);
}

void AudioManager::MuteUnmuteAudio(bool newAudioState) {
    // The earlier volume is not remembered: with the slider at 0.8, switching off and on again
    // gives 0.5.
    volume = newAudioState ? kVolumeWhenSwitchedOn : 0.0f;
    if (ui::Slider* slider = tmpSliderVolume.get()) slider->setValueWithoutNotify(volume);
    storeAndApply();
}

void AudioManager::storeAndApply() {
    if (auto* store = engine().service<SettingsStore>()) store->setFloat(keys::GlobalVolume, volume);
    if (auto* audio = engine().service<Audio>()) audio->setMasterVolume(volume);
}

}  // namespace tarmac
