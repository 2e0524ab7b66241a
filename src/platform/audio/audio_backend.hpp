#pragma once
// What a sound backend offers the audio service: voices that play one clip each, their
// loudness, pitch and direction as the service computed them, and the master volume.
// The service owns all game-facing logic; a backend only plays.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

// 0 is no voice.
using VoiceId = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// Pitch is kept inside this range by every backend.
inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 8.0f;

// How a voice sounds this frame.
struct VoiceMix {
    float gain = 1;  // 0..1: volume, mute and distance together (not the master volume)
    float pitch = 1;
    bool loop = false;
    // Where the sound comes from, in the listener's axes (x right, y up, z forward), unit
    // length; zero for a sound heard in the middle.
    Vec3 direction{0, 0, 0};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;

    // A new voice, or 0 when the backend has none left.
    virtual VoiceId createVoice() = 0;
    virtual void releaseVoice(VoiceId voice) = 0;

    // Starts `clip` from `startTime` seconds (restarting a voice that plays). An empty clip
    // leaves the voice stopped.
    virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float startTime) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual VoiceState state(VoiceId voice) const = 0;
    // Play position in seconds of the clip (0 when stopped).
    virtual float time(VoiceId voice) const = 0;
    virtual void setTime(VoiceId voice, float seconds) = 0;
    virtual void setMix(VoiceId voice, const VoiceMix& mix) = 0;

    // Whether the backend plays the clips' samples. One without a device only follows the
    // play positions, so silent clips of the right lengths serve it as well.
    virtual bool usesSamples() const { return true; }
    // Whether the backend uses how loud and from where voices sound. One without a device
    // does not: the service then only works out what moves play positions (pitch, looping)
    // and gives every voice the full gain from straight ahead.
    virtual bool usesPlacement() const { return true; }

    // 0..1, scales everything.
    virtual void setMasterVolume(float volume) = 0;
    // Called once a frame with the frame's duration; a backend without a device of its own
    // moves its play positions here.
    virtual void advance(float seconds) = 0;
};

}  // namespace tarmac
