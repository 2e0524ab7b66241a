#pragma once
// How loud a source is and where it is heard from, given its settings, its position and the
// listener. Flat sources (spatial blend 0) are heard in the middle at their volume; fully
// positional ones (1) fade with distance and come from their direction; values between blend.
#include "platform/audio/audio_backend.hpp"
#include "platform/core/math.hpp"

namespace tarmac {

struct ListenerPose {
    Vec3 position{0, 0, 0};
    Quat rotation = glm::identity<Quat>();
};

struct SourceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 500;
};

// Logarithmic roll-off: 1 up to minDistance, minDistance / distance beyond it, and no quieter
// than at maxDistance.
float distanceAttenuation(float distance, float minDistance, float maxDistance);

// `volumeScale` scales the volume (one-shots played at a fraction of it). Out-of-range settings
// are clamped: volume and blend to 0..1, pitch to the backends' range, distances to > 0.
VoiceMix computeVoiceMix(const SourceSettings& source, Vec3 sourcePosition, const ListenerPose& listener,
                         float volumeScale = 1);

// Only the part of the mix that moves a voice's play position: its pitch (clamped as above)
// and looping; full gain, heard in the middle.
VoiceMix playbackMix(const SourceSettings& source);

}  // namespace tarmac
