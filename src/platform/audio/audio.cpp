/*
 * Shares the backend's voices among audio sources and refreshes their mix on each render. A source
 * enters sources_ when it first gets a voice, and render visits only that list; forget gives the
 * voices back and takes the source out. The list holds plain pointers, so a source has to be
 * forgotten before it is destroyed.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    // A null backend is replaced here, so the other methods can use backend_ without a check.
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    backend_->setMasterVolume(masterVolume_);
}

Audio::~Audio() {
    // Sources that outlive the service must not hand their voices back to it.
    for (AudioSource* s : sources_) {
        s->voices_.main = 0;
        s->voices_.oneShots.clear();
    }
}

void Audio::setMasterVolume(float volume) {
    // std::clamp would let NaN through, so non-finite input is caught first and becomes silence:
    // 1.5 gives 1, infinity gives 0.
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    backend_->setMasterVolume(masterVolume_);
}

ListenerPose Audio::listenerPose() const {
    // Without an active listener the default pose is returned.
    ListenerPose pose;
    if (AudioListener* l = activeListener()) {
        pose.position = l->transform().position();
        pose.rotation = l->transform().rotation();
    }
    return pose;
}

VoiceId Audio::newVoice(Log& log) {
    const VoiceId voice = backend_->createVoice();
    // Voice 0 means that none was free. The flag keeps this to one warning for the life of the
    // service, however many sounds are left out.
    if (voice == 0 && !reportedNoVoice_) {
        reportedNoVoice_ = true;
        log.warning("Audio: no free sound voice; some sounds are left out");
    }
    return voice;
}

VoiceId Audio::mainVoice(AudioSource& source) {
    if (source.voices_.main) return source.voices_.main;
    const VoiceId voice = newVoice(source.log());
    if (voice == 0) return 0;
    source.voices_.main = voice;
    // The source may already be listed through a one-shot; a second entry would mix it twice in
    // each render.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
    return voice;
}

VoiceId Audio::oneShotVoice(AudioSource& source) {
    // A finished one-shot's voice serves the next one.
    auto& shots = source.voices_.oneShots;
    for (auto it = shots.begin(); it != shots.end(); ++it)
        if (backend_->state(it->voice) == VoiceState::Stopped) {
            // The entry is erased before its voice is handed out, so the caller must record the
            // voice in oneShots again, or forget would not release it.
            const VoiceId voice = it->voice;
            shots.erase(it);
            return voice;
        }
    const VoiceId voice = newVoice(source.log());
    if (voice != 0 && std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
    return voice;
}

void Audio::forget(AudioSource& source) {
    if (source.voices_.main) backend_->releaseVoice(source.voices_.main);
    for (const auto& shot : source.voices_.oneShots) backend_->releaseVoice(shot.voice);
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void Audio::applyMix(const AudioSource& source, VoiceId voice, float volumeScale, const ListenerPose& pose) {
    SourceSettings settings{source.volume,       source.pitch,       source.loop,       source.mute,
                            source.spatialBlend, source.minDistance, source.maxDistance};
    if (voice != source.voices_.main) settings.loop = false;  // one-shots play once
    if (!backend_->usesPlacement()) {
        backend_->setMix(voice, playbackMix(settings));
        return;
    }
    backend_->setMix(voice, computeVoiceMix(settings, source.transform().position(), pose, volumeScale));
}

// Removing first keeps a listener from being listed twice and moves one added again to the end.
void Audio::addListener(AudioListener& listener) {
    removeListener(listener);
    listeners_.push_back(&listener);
}

void Audio::removeListener(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

void Audio::render(Engine& engine) {
    // Sound runs on the wall clock, as a device does: the time scale does not slow it.
    backend_->advance(engine.time().unscaledDeltaTime);
    // One pose serves all sources of this render, and the lookup is skipped when the backend does
    // not use placement.
    const ListenerPose pose = backend_->usesPlacement() ? listenerPose() : ListenerPose{};
    // Stopped one-shots get no mix but keep their entries, since oneShotVoice takes its voices
    // from them.
    for (AudioSource* s : sources_) {
        if (s->voices_.main) applyMix(*s, s->voices_.main, 1, pose);
        for (const auto& shot : s->voices_.oneShots)
            if (backend_->state(shot.voice) != VoiceState::Stopped) applyMix(*s, shot.voice, shot.volumeScale, pose);
    }
}

}  // namespace tarmac
