/*
 * Turns calls on a source into commands to the backend's voices. Play() and PlayOneShot() get a
 * voice from the sound service, set its mix and start it; the other calls act on voices already
 * held in voices_ and do nothing without one. One main voice plays the source's clip, while a
 * one-shot gets a voice of its own. Disabling or destroying the source gives them up through
 * releaseVoices().
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void AudioSource::describe(FieldList<AudioSource>& f) {
    f.field<&AudioSource::clip>("clip");
    f.field<&AudioSource::volume>("volume");
    f.field<&AudioSource::pitch>("pitch");
    f.field<&AudioSource::loop>("loop");
    f.field<&AudioSource::mute>("mute");
    f.field<&AudioSource::playOnAwake>("playOnAwake");
    f.field<&AudioSource::spatialBlend>("spatialBlend");
    f.field<&AudioSource::minDistance>("minDistance");
    f.field<&AudioSource::maxDistance>("maxDistance");
}

void AudioSource::describeMethods(MethodList<AudioSource>& m) {
    m.method<&AudioSource::Play>("Play");
    m.method<&AudioSource::Pause>("Pause");
    m.method<&AudioSource::UnPause>("UnPause");
    m.method<&AudioSource::Stop>("Stop");
}

Audio* AudioSource::audio() const {
    // Templates (no scene) and engines without sound have no service: the source stays quiet.
    if (!object().scene()) return nullptr;
    return engine().service<Audio>();
}

bool AudioSource::hasVoices() const { return voices_.main != 0 || !voices_.oneShots.empty(); }

void AudioSource::Play() {
    // isActiveAndEnabled also covers a source that sits on no object.
    if (!isActiveAndEnabled()) return;
    Audio* a = audio();
    if (!a) return;
    if (!clip || !clip->valid()) {
        // With the clip taken away or empty, Play() still silences what the main voice was
        // playing.
        if (voices_.main) a->backend().stop(voices_.main);
        return;
    }
    const VoiceId voice = a->mainVoice(*this);
    if (voice == 0) return;
    // The mix goes in before the start, so the first moment already has the right level, pitch and
    // direction.
    a->applyMix(*this, voice, 1, a->listenerPose());
    a->backend().play(voice, clip, 0);
}

// Pausing holds the one-shots too, so a paused car falls silent as a whole.
void AudioSource::Pause() {
    // This check also guards the next line: audio() can be null, but not while voices are held.
    if (!hasVoices()) return;
    AudioBackend& b = audio()->backend();
    if (voices_.main) b.pause(voices_.main);
    for (const auto& shot : voices_.oneShots) b.pause(shot.voice);
}

void AudioSource::UnPause() {
    if (!hasVoices()) return;
    AudioBackend& b = audio()->backend();
    if (voices_.main) b.resume(voices_.main);
    for (const auto& shot : voices_.oneShots) b.resume(shot.voice);
}

void AudioSource::Stop() {
    if (!hasVoices()) return;
    AudioBackend& b = audio()->backend();
    if (voices_.main) b.stop(voices_.main);
    for (const auto& shot : voices_.oneShots) b.stop(shot.voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot || !oneShot->valid()) return;
    Audio* a = audio();
    if (!a) return;
    const VoiceId voice = a->oneShotVoice(*this);
    if (voice == 0) return;
    // Recorded before it starts, with its own scale, so Pause(), Stop() and releaseVoices() reach
    // this voice too.
    voices_.oneShots.push_back(OneShot{voice, volumeScale});
    a->applyMix(*this, voice, volumeScale, a->listenerPose());
    a->backend().play(voice, std::move(oneShot), 0);
}

// A source holds voices only while it is in a scene with an audio service, so the queries
// below reach the service only then.
bool AudioSource::isPlaying() const {
    // Only the main voice counts: a source with nothing but one-shots sounding reports false.
    return voices_.main && audio()->backend().state(voices_.main) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    return voices_.main && audio()->backend().state(voices_.main) == VoiceState::Paused;
}

float AudioSource::time() const { return voices_.main ? audio()->backend().time(voices_.main) : 0.0f; }

void AudioSource::setTime(float seconds) {
    // Without a main voice the position is dropped, not remembered for the next Play(), which
    // starts at 0.
    if (voices_.main) audio()->backend().setTime(voices_.main, seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { releaseVoices(); }

void AudioSource::OnDestroy() { releaseVoices(); }

void AudioSource::releaseVoices() {
    // forget() is given the source rather than the ids, so it runs before they are cleared. A
    // second call, as when OnDestroy() follows OnDisable(), finds no voices and skips it.
    if (hasVoices()) audio()->forget(*this);
    voices_.main = 0;
    voices_.oneShots.clear();
}

}  // namespace tarmac
