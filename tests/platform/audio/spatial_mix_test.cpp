/*
 * Checks the calculation that turns a source's settings, its position and a listener's pose into a
 * gain, a pitch and a direction. The falloff over distance is tested alone first, then through
 * computeVoiceMix, where the spatial blend decides how much of it reaches the gain. Directions are
 * expected in the listener's own frame, with +x to the right and +z ahead. No sound is played, so
 * the results are compared with numbers worked out by hand.
 */
#include "platform/audio/spatial_mix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarmac {
namespace {

TEST(DistanceAttenuation, LogarithmicBetweenMinAndMax) {
    struct Case {
        float distance, min, max, expected;
    };
    // The expected gain is min / distance, with the distance held between min and max: 20 m with
    // min 5 gives 5 / 20 = 0.25, and 1000 m with max 100 gives 1 / 100 = 0.01.
    const Case cases[] = {
        {0.0f, 1.0f, 500.0f, 1.0f},        {1.0f, 1.0f, 500.0f, 1.0f},     {10.0f, 1.0f, 500.0f, 0.1f},
        {20.0f, 5.0f, 500.0f, 0.25f},      {1000.0f, 1.0f, 100.0f, 0.01f},  // no quieter past max
        {3.0f, 0.0f, 10.0f, 1e-4f / 3.0f},                                  // min kept above zero
        {50.0f, 10.0f, 5.0f, 1.0f},                                         // max below min: flat
    };
    for (const Case& c : cases)
        EXPECT_NEAR(distanceAttenuation(c.distance, c.min, c.max), c.expected, 1e-6f)
            << c.distance << " m with min " << c.min << " and max " << c.max;
}

TEST(VoiceMix, FlatSourceIgnoresPlace) {
    SourceSettings s;
    s.volume = 0.6f;
    s.spatialBlend = 0;
    // The source is far off to one side, so any leak of distance or direction into a flat mix
    // would show.
    const VoiceMix m = computeVoiceMix(s, Vec3(100, 0, 0), ListenerPose{});
    EXPECT_FLOAT_EQ(m.gain, 0.6f);
    EXPECT_EQ(m.direction, Vec3(0, 0, 0));
}

TEST(VoiceMix, PositionalSourceFadesAndComesFromItsSide) {
    SourceSettings s;
    s.spatialBlend = 1;
    s.minDistance = 2;
    // The listener stands at (10,0,0) looking along +z: a source at the origin is on its left.
    ListenerPose listener{Vec3(10, 0, 0), glm::identity<Quat>()};
    VoiceMix m = computeVoiceMix(s, Vec3(0, 0, 0), listener);
    // The source is 10 m away with a minimum distance of 2, hence 2 / 10.
    EXPECT_FLOAT_EQ(m.gain, 0.2f);
    EXPECT_NEAR(m.direction.x, -1.0f, 1e-5f);
    EXPECT_NEAR(m.direction.z, 0.0f, 1e-5f);

    // Turned 90 degrees to the right (looking along +x), the same source is behind it.
    listener.rotation = quatFromEuler(Vec3(0, 90, 0));
    m = computeVoiceMix(s, Vec3(0, 0, 0), listener);
    EXPECT_NEAR(m.direction.z, -1.0f, 1e-5f);
    EXPECT_NEAR(m.direction.x, 0.0f, 1e-5f);
}

TEST(VoiceMix, HalfBlendMixesFlatAndPositional) {
    SourceSettings s;
    s.spatialBlend = 0.5f;
    s.minDistance = 1;
    const VoiceMix m = computeVoiceMix(s, Vec3(10, 0, 0), ListenerPose{});
    EXPECT_FLOAT_EQ(m.gain, 0.5f * 1.0f + 0.5f * 0.1f);
    // Between straight ahead and the right.
    EXPECT_NEAR(glm::length(m.direction), 1.0f, 1e-5f);
    // The flat half pulls the direction ahead and the positional half pulls it right, so x and z
    // come out equal, about 0.707 each at unit length.
    EXPECT_NEAR(m.direction.x, m.direction.z, 1e-5f);
    EXPECT_GT(m.direction.x, 0.0f);
}

TEST(VoiceMix, SettingsOutOfRangeAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        SourceSettings settings;
        float volumeScale;
        float gain, pitch;
    };
    auto with = [](float volume, float pitch, bool mute) {
        SourceSettings s;
        s.volume = volume;
        s.pitch = pitch;
        s.mute = mute;
        return s;
    };
    // The scale multiplies the volume and the product is held to 1: 0.8 * 2 = 1.6 ends at 1. A NaN
    // volume becomes silence, while a NaN pitch becomes normal speed.
    const Case cases[] = {
        {"plain", with(0.5f, 1.2f, false), 1.0f, 0.5f, 1.2f},
        {"muted", with(0.5f, 1.0f, true), 1.0f, 0.0f, 1.0f},
        {"loud volume", with(3.0f, 1.0f, false), 1.0f, 1.0f, 1.0f},
        {"negative volume", with(-1.0f, 1.0f, false), 1.0f, 0.0f, 1.0f},
        {"NaN volume", with(nan, 1.0f, false), 1.0f, 0.0f, 1.0f},
        {"zero pitch", with(1.0f, 0.0f, false), 1.0f, 1.0f, kMinPitch},
        {"huge pitch", with(1.0f, 100.0f, false), 1.0f, 1.0f, kMaxPitch},
        {"NaN pitch", with(1.0f, nan, false), 1.0f, 1.0f, 1.0f},
        {"half scale", with(0.8f, 1.0f, false), 0.5f, 0.4f, 1.0f},
        {"scale above one", with(0.8f, 1.0f, false), 2.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const VoiceMix m = computeVoiceMix(c.settings, Vec3(0, 0, 5), ListenerPose{}, c.volumeScale);
        EXPECT_FLOAT_EQ(m.gain, c.gain) << c.what;
        EXPECT_FLOAT_EQ(m.pitch, c.pitch) << c.what;
    }
}

}  // namespace
}  // namespace tarmac
