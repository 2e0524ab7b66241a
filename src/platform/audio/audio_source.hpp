#pragma once
// A sound on a scene object: a clip and how to play it. The fields are read every frame, so
// the game changes volume, pitch or mute by setting them. A source costs nothing until it
// first plays; its voice goes back to the backend when it is disabled or destroyed, and a
// copy (a template's clone) never shares the voice of its original.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace tarmac {

class Audio;

class AudioSource : public Component {
    TARMAC_COMPONENT(AudioSource)

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate: 2 plays an octave up in half the time
    bool loop = false;
    bool mute = false;        // keeps playing, silently
    bool playOnAwake = true;  // starts the clip each time the source is enabled
    float spatialBlend = 0;   // 0 flat (heard in the middle at its volume) .. 1 positional
    float minDistance = 1;    // positional sounds are at full volume within this distance
    float maxDistance = 500;  // and get no quieter beyond this one

    static void describe(FieldList<AudioSource>& f);
    static void describeMethods(MethodList<AudioSource>& m);

    // Starts the clip from the beginning (restarts it when it plays).
    void Play();
    void Pause();
    // Continues a paused clip where it was.
    void UnPause();
    void Stop();
    // Plays `oneShot` once on top of whatever this source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);

    // Playing right now (false while paused or once a non-looping clip has ended).
    bool isPlaying() const;
    bool isPaused() const;
    // Play position in seconds of the clip.
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Audio;
    // Held outside the copied values: a copy starts with no voices.
    struct OneShot {
        VoiceId voice = 0;
        float volumeScale = 1;
    };
    struct Voices {
        VoiceId main = 0;
        std::vector<OneShot> oneShots;
        Voices() = default;
        Voices(const Voices&) {}
        Voices& operator=(const Voices&) { return *this; }
    };

    Audio* audio() const;
    bool hasVoices() const;
    void releaseVoices();

    Voices voices_;
};

}  // namespace tarmac
