/*
 * Counts whole seconds down to the start of a race, shows a text and plays a sound for each step,
 * and calls RaceStart on the manager once. Update drives it every frame while it is armed and not
 * paused; offline the value comes from frame time, online from the start-time keeper. Both ways
 * end in showValue, which compares the new value with LastTimer so that a step is shown only when
 * it changes. raceStarted_ limits the release of the cars to a single call.
 */
#include "race/countdown.hpp"

#include <cmath>

#include "platform/core/core.hpp"
#include "online/kvr_tessel_countdown.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"

namespace tarmac {

void Countdown::describe(FieldList<Countdown>& f) {
    f.field<&Countdown::b_Pause>("b_Pause");
    f.field<&Countdown::b_ActivateCountdown>("b_ActivateCountdown");
    f.field<&Countdown::Timer>("Timer");
    f.field<&Countdown::LastTimer>("LastTimer");
    f.field<&Countdown::txt_Countdown>("txt_Countdown");
    f.field<&Countdown::list_Txt>("list_Txt");
    f.field<&Countdown::list_Audio>("list_Audio");
    f.field<&Countdown::_audio>("_audio");
    f.field<&Countdown::gameManager>("gameManager");
    f.field<&Countdown::countdownTimer>("countdownTimer");
}

bool Countdown::onlineMode() {
    if (!online_) online_ = storedGameMode(engine()) == GameMode::OnlineMultiPlayer;
    return *online_;
}

void Countdown::Start() {
    online_ = storedGameMode(engine()) == GameMode::OnlineMultiPlayer;
    // One second per text: with 4 entries Timer starts at 4.0, and a first frame of 0.02 seconds
    // brings it to 3.98, which is step 3 and shows entry 0.
    Timer = static_cast<float>(list_Txt.size());
    _audio = get<AudioSource>();
    if (!gameManager)
        if (auto obj = scene().find("Game_Manager")) gameManager = obj->get<Game_Manager>();
}

void Countdown::Update() {
    if (b_Pause || !b_ActivateCountdown) return;
    // The online count runs on to -1; its keeper is part of the online race.
    const float end = onlineMode() ? -1.0f : 0.0f;
    if (Timer > end) F_Countdown();
}

void Countdown::showStep(int step) {
    const int n = static_cast<int>(list_Txt.size());
    // Steps count down while the lists run forwards: with 4 texts step 3 gives index 0 and step 0
    // gives index 3. A step beyond the list, such as 5 (index -2), shows nothing.
    const int index = n - 1 - step;
    if (index < 0 || index >= n) return;
    if (txt_Countdown) txt_Countdown->text = list_Txt[static_cast<std::size_t>(index)];
    if (_audio && index < static_cast<int>(list_Audio.size()) && list_Audio[static_cast<std::size_t>(index)]) {
        _audio->clip = list_Audio[static_cast<std::size_t>(index)];
        _audio->Play();
    }
}

void Countdown::F_Countdown() {
    if (onlineMode()) {
        onlineCountdown();
        return;
    }
    Timer -= time().deltaTime;
    // The whole seconds left, with the sign of Timer (2.7 -> 2, -0.01 -> -1).
    const int step = static_cast<int>(std::floor(std::fmod(Timer, 60.0f)));
    showValue(std::to_string(step), step);
}

void Countdown::onlineCountdown() {
    // startTimeAsked_ limits the scene search and the start-time request to one attempt, even when
    // no keeper is found.
    if (!countdownTimer && !startTimeAsked_) {
        startTimeAsked_ = true;
        if (auto keeper = scene().find("GM_Tessel")) {
            countdownTimer = keeper->get<KVRTesselCountdown>();
            if (countdownTimer) countdownTimer->F_InitStartTime();
        }
    }
    // Until the room's start time is known nothing is shown and the race cannot start.
    if (!countdownTimer || !countdownTimer->b_InitStartTime) return;
    const std::string v = countdownTimer->returnTesselCountdown();
    Timer = std::stof(v);
    showValue(v, static_cast<int>(Timer));
}

void Countdown::showValue(const std::string& v, int step) {
    if (txt_Countdown && v != LastTimer && Timer >= 0.0f) {
        showStep(step);
        if (gameManager && step == 0 && !raceStarted_) {
            raceStarted_ = true;
            gameManager->RaceStart();
        }
    } else if (txt_Countdown && v != LastTimer) {
        txt_Countdown->text.clear();
        // A frame long enough to jump over the whole zero second still starts the race.
        if (gameManager && !raceStarted_) {
            raceStarted_ = true;
            gameManager->RaceStart();
        }
    }
    LastTimer = v;
}

// Update returns early while b_Pause is set, so offline Timer stands still and resumes from the
// same value.
void Countdown::Pause() {
    if (b_Pause) {
        if (_audio) _audio->UnPause();
        b_Pause = false;
    } else {
        if (_audio) _audio->Pause();
        b_Pause = true;
    }
}

}  // namespace tarmac
