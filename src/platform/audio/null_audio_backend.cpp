/*
 * Simulates playback without a device: a voice is a slot of plain data whose state the control
 * calls change and whose position advance moves on. Positions follow the time handed to advance,
 * so nothing plays or ends unless it is called with each frame's time. Slots are reused after
 * release, so an id must not be kept beyond releaseVoice. Calls with an id that names no used slot
 * do nothing, and queries on it answer as for a stopped voice or with nullptr.
 */
#include "platform/audio/null_audio_backend.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac {

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

const NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size() || !voices_[voice - 1].used) return nullptr;
    return &voices_[voice - 1];
}

VoiceId NullAudioBackend::createVoice() {
    // The first free slot is taken before the list grows, so the list is never longer than the
    // largest number of voices held at once.
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.used; });
    if (free == voices_.end()) free = voices_.insert(voices_.end(), Voice{});
    *free = Voice{};
    free->used = true;
    return static_cast<VoiceId>(free - voices_.begin()) + 1;
}

void NullAudioBackend::releaseVoice(VoiceId voice) {
    if (Voice* v = find(voice)) *v = Voice{};
}

void NullAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float startTime) {
    Voice* v = find(voice);
    if (!v) return;
    v->clip = std::move(clip);
    // A missing or invalid clip leaves the voice stopped at 0. A voice can therefore only be
    // Playing or Paused with a valid clip, and advance relies on that when it reads the length
    // unchecked.
    const bool playable = v->clip && v->clip->valid();
    v->state = playable ? VoiceState::Playing : VoiceState::Stopped;
    v->position = playable ? std::clamp<double>(startTime, 0.0, v->clip->length()) : 0.0;
}

void NullAudioBackend::pause(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::resume(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

void NullAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

VoiceState NullAudioBackend::state(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::time(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->state != VoiceState::Stopped ? static_cast<float>(v->position) : 0.0f;
}

void NullAudioBackend::setTime(VoiceId voice, float seconds) {
    Voice* v = find(voice);
    // Ignored on a stopped voice; the place to start from is given to play instead.
    if (v && v->clip && v->state != VoiceState::Stopped)
        v->position = std::clamp<double>(seconds, 0.0, v->clip->length());
}

void NullAudioBackend::setMix(VoiceId voice, const VoiceMix& mix) {
    if (Voice* v = find(voice)) {
        v->mix = mix;
        // Clamped on the way in, because advance multiplies the frame time by this value as it
        // stands.
        v->mix.pitch = std::clamp(mix.pitch, kMinPitch, kMaxPitch);
    }
}

void NullAudioBackend::advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0)) return;
    for (Voice& v : voices_) {
        if (!v.used || v.state != VoiceState::Playing) continue;
        const double length = v.clip->length();
        v.position += static_cast<double>(seconds) * v.mix.pitch;
        // Frame times summed in floats fall a hair short of round lengths: allow a microsecond.
        constexpr double kSlack = 1e-6;
        if (v.position < length - kSlack) continue;
        if (v.mix.loop) {
            // fmod keeps the overshoot, also over several rounds: 2.25 s in a 1 s clip becomes
            // 0.25 s. A position just under the length, let through by the slack, is unchanged by
            // fmod, so the next line wraps it to 0.
            v.position = std::fmod(v.position, length);
            if (v.position >= length - kSlack) v.position = 0;
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0;
        }
    }
}

const VoiceMix* NullAudioBackend::mix(VoiceId voice) const {
    const Voice* v = find(voice);
    return v ? &v->mix : nullptr;
}

int NullAudioBackend::voiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

}  // namespace tarmac
