/*
 * Turns a source's settings and the listener's pose into a voice's pitch, looping, gain and
 * direction. computeVoiceMix starts from playbackMix, asks distanceAttenuation for the fading and
 * blends the flat and positional results. No state is kept between calls.
 */
#include "platform/audio/spatial_mix.hpp"

#include <algorithm>
#include <cmath>

namespace tarmac {

namespace {
constexpr float kTiny = 1e-4f;
}

float distanceAttenuation(float distance, float minDistance, float maxDistance) {
    // Kept above zero for the division below; far is then raised to at least near, as std::clamp
    // needs ordered bounds. With a minimum of 2, a distance of 8 gives 0.25.
    const float near = std::max(minDistance, kTiny);
    const float far = std::max(maxDistance, near);
    const float d = std::clamp(distance, near, far);
    return near / d;
}

VoiceMix playbackMix(const SourceSettings& source) {
    VoiceMix mix;
    // Clamping alone would let NaN through.
    mix.pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, kMinPitch, kMaxPitch) : 1.0f;
    mix.loop = source.loop;
    return mix;
}

VoiceMix computeVoiceMix(const SourceSettings& source, Vec3 sourcePosition, const ListenerPose& listener,
                         float volumeScale) {
    VoiceMix mix = playbackMix(source);
    const float blend = std::isfinite(source.spatialBlend) ? std::clamp(source.spatialBlend, 0.0f, 1.0f) : 0.0f;
    const float volume = std::isfinite(source.volume) ? std::clamp(source.volume, 0.0f, 1.0f) : 0.0f;
    const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;

    const Vec3 local = glm::inverse(listener.rotation) * (sourcePosition - listener.position);
    const float distance = glm::length(local);
    const float attenuation = distanceAttenuation(distance, source.minDistance, source.maxDistance);
    // With volume 0.8, scale 1, attenuation 0.25 and blend 0.5, the factor is 0.625 and the gain
    // 0.5.
    mix.gain = source.mute ? 0.0f : std::min(1.0f, volume * scale * (1.0f + (attenuation - 1.0f) * blend));

    // Swing the heard direction from straight ahead (the middle) to the true one as the blend
    // rises; a source on the listener itself is heard in the middle.
    if (blend > 0 && distance > kTiny) {
        const Vec3 heading = kForward + (local / distance - kForward) * blend;
        const float length = glm::length(heading);
        // A source straight behind at blend 0.5 cancels the heading to zero; the direction then
        // stays as playbackMix left it.
        if (length > kTiny) mix.direction = heading / length;
    }
    return mix;
}

}  // namespace tarmac
