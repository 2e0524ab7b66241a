/*
 * Fades the object's own source and plays sounds by list number. Awake stores the volume set in
 * the scene, which has to happen before Start silences the source, since the fade in ends at that
 * stored value. Both fades run as named sequences that change the volume a little per frame from
 * wherever it stands, so a fade that replaces another goes on from the volume already reached.
 */
#include "frontend/manage_audio.hpp"

#include <string>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/time.hpp"

namespace tarmac {

namespace {

constexpr std::string_view kFadeIn = "I_FadeIn";
constexpr std::string_view kFadeOut = "I_FadeOut";

// Fade speeds: the growth of the step fraction per second of frame time.
constexpr float kFadeInRate = 0.1f;
// At a steady 60 frames a second, t after one second is 0.1 for a fade in and 0.01 for a fade out,
// so a frame then covers 10% of the way to 1 or takes off 1%.
constexpr float kFadeOutRate = 0.01f;

}  // namespace

void ManageAudio::describe(FieldList<ManageAudio>& f) {
    f.field<&ManageAudio::list_Sounds>("list_Sounds");
    f.field<&ManageAudio::list_AudioSource>("list_AudioSource");
    f.field<&ManageAudio::b_FadeInOnStart>("b_FadeInOnStart");
}

void ManageAudio::describeMethods(MethodList<ManageAudio>& m) {
    m.method<&ManageAudio::audioFadeIn>("audioFadeIn");
    m.method<&ManageAudio::audioFadeOut>("audioFadeOut");
    m.method<&ManageAudio::PlayASound>("PlayASound");
    m.method<&ManageAudio::PlayASoundFromAudioSource>("PlayASoundFromAudioSource");
}

void ManageAudio::Awake() {
    _audio = get<AudioSource>();
    if (_audio) AudioRefVolume = _audio->volume;
    else log().warning("KVR Creator : ManageAudio on " + object().name() + " needs an AudioSource on its object");
}

void ManageAudio::Start() {
    if (!b_FadeInOnStart || !_audio) return;
    _audio->volume = 0;
    audioFadeIn();
}

// Both are stopped whichever one starts, because two running fades would write the same volume.
void ManageAudio::stopFades() {
    stopSequence(kFadeIn);
    stopSequence(kFadeOut);
}

void ManageAudio::audioFadeIn() {
    stopFades();
    startSequence(kFadeIn, I_FadeIn());
}

void ManageAudio::audioFadeOut() {
    stopFades();
    startSequence(kFadeOut, I_FadeOut());
}

Sequence ManageAudio::I_FadeIn() {
    if (!_audio) co_return;
    if (!_audio->isPlaying()) _audio->Play();
    float t = 0;
    while (_audio && _audio->volume < AudioRefVolume - kFadeMargin) {
        t += time().deltaTime * kFadeInRate;
        // Not clamped: the step towards full volume grows with t.
        _audio->volume += (1 - _audio->volume) * t;
        if (_audio->volume >= AudioRefVolume - kFadeMargin) break;
        co_await nextFrame();
    }
    // The steps head for 1, not for AudioRefVolume, so the end value is set here: with 0.5 stored,
    // the loop ends at 0.45 or above and this line gives exactly 0.5.
    if (_audio) _audio->volume = AudioRefVolume;
}

Sequence ManageAudio::I_FadeOut() {
    if (!_audio) co_return;
    float t = 0;
    while (_audio && _audio->volume > kFadeMargin) {
        t += time().deltaTime * kFadeOutRate;
        _audio->volume *= 1 - t;
        if (_audio->volume <= kFadeMargin) break;
        co_await nextFrame();
    }
    if (!_audio) co_return;
    _audio->volume = 0;
    // Stopped only once silent; the next fade in finds the source not playing and calls Play.
    _audio->Stop();
}

void ManageAudio::PlayASound(int value) {
    if (value < 0 || value >= static_cast<int>(list_Sounds.size())) {
        log().error("ManageAudio on " + object().name() + ": there is no sound " + std::to_string(value));
        return;
    }
    if (_audio && list_Sounds[static_cast<std::size_t>(value)])
        _audio->PlayOneShot(list_Sounds[static_cast<std::size_t>(value)], 1);
}

void ManageAudio::PlayASoundFromAudioSource(int value) {
    if (value < 0 || value >= static_cast<int>(list_AudioSource.size())) {
        log().error("ManageAudio on " + object().name() + ": there is no sound source " + std::to_string(value));
        return;
    }
    // An unset entry is skipped without a log line, unlike a number outside the list.
    if (AudioSource* source = list_AudioSource[static_cast<std::size_t>(value)].get()) source->Play();
}

}  // namespace tarmac
