#pragma once
// The global volume of a scene with sound settings: it is kept in the settings store
// ("GlobalVolume") and is the master volume of every sound. At scene start the stored value
// is applied; the volume slider and the sound on/off toggle change it. Switching the sound
// back on always gives half volume. The slider and the toggle are moved by this component
// without telling their listeners, so that their calls back here do not echo.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"

namespace tarmac {

class AudioManager : public Component {
    TARMAC_COMPONENT(AudioManager)

    // The master volume, 0..1.
    float volume = 1;
    // Either may be missing; their steps are then skipped.
    Ref<ui::Slider> tmpSliderVolume;
    Ref<ui::Toggle> tmpToggleEnebleAudio;

    static constexpr float kVolumeWhenSwitchedOn = 0.5f;

    static void describe(FieldList<AudioManager>& f);
    static void describeMethods(MethodList<AudioManager>& m);

    void Start() override;

    // Bound to the slider: the new volume, stored and applied; the toggle follows (off at 0,
    // on above).
    void ChangeGlobalVolume(float newVolume);
    // Bound to the toggle (and called by the gamepad mute element): on gives half volume,
    // off silence; the slider shows it.
    void MuteUnmuteAudio(bool newAudioState);

private:
    // Stores `volume` and makes it the master volume.
    void storeAndApply();
};

}  // namespace tarmac
