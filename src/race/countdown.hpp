#pragma once
// The start countdown on "Game_Manager": one text and one sound per second, then
// Game_Manager.RaceStart releases the cars and starts the race clock.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

class Game_Manager;
class KVRTesselCountdown;

class Countdown : public Component {
    TARMAC_COMPONENT(Countdown)
    bool b_Pause = false;
    bool b_ActivateCountdown = false;
    // Offline: seconds left. Online: the last whole-second value received.
    float Timer = 0;
    // The step text shown last, to detect a new step.
    std::string LastTimer;
    Ref<ui::Text> txt_Countdown;
    // Step texts in display order: entry 0 first, the last entry at zero (GO).
    std::vector<std::string> list_Txt;
    // One clip per step, same order; an empty entry plays nothing.
    std::vector<std::shared_ptr<const AudioClip>> list_Audio;
    Ref<AudioSource> _audio;
    Ref<Game_Manager> gameManager;
    // Online start-time keeper, found on "GM_Tessel".
    Ref<KVRTesselCountdown> countdownTimer;

    static void describe(FieldList<Countdown>& f);

    void Start() override;
    void Update() override;

    // One step of the count.
    void F_Countdown();
    // Pause or resume the count and its sound.
    void Pause();

private:
    void showStep(int step);
    void onlineCountdown();
    // Shows step `v` of the count, starting the race at "0"; clears the text below zero.
    void showValue(const std::string& v, int step);
    bool startTimeAsked_ = false;
    // "Which_GameMode" is handed over by the menu before the race scene loads: it is read at
    // Start (or on first use before it), not on every frame.
    bool onlineMode();
    bool raceStarted_ = false;
    std::optional<bool> online_;
};

}  // namespace tarmac
