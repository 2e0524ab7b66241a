#pragma once
// The sound switch for gamepad players, on the interface element named "Mute": the menu
// polling calls it when a pad's Validate button lands on that element. It clicks, flips the
// sound on/off toggle and tells the scene's AudioManager.
#include "frontend/audio_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/toggle.hpp"

namespace tarmac {

class ToggleSoundManager : public Component {
    TARMAC_COMPONENT(ToggleSoundManager)

    Ref<AudioSource> clic;  // may be missing
    Ref<AudioManager> audioListener;
    Ref<ui::Toggle> toggle;

    static void describe(FieldList<ToggleSoundManager>& f);
    static void describeMethods(MethodList<ToggleSoundManager>& m);

    void GamePadMuteUnMuteSound();
};

}  // namespace tarmac
