/*
 * Pins down the shape rules and sample conversions of a clip. Float and 16-bit clips are built
 * from interleaved samples and read back through the same calls, so both formats answer in frames,
 * seconds and unit-range values. Malformed input must leave a clip that reads as empty.
 */
#include "platform/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tarmac {
namespace {

TEST(AudioClip, FloatClipKeepsItsShape) {
    // Six interleaved samples over two channels make three frames. Frame 1 is the second pair, and
    // frame 3 is the first one past the end.
    AudioClip clip("stereo", 2, 22050, std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f, 1.0f, -1.0f});
    ASSERT_TRUE(clip.valid());
    EXPECT_EQ(clip.name(), "stereo");
    EXPECT_EQ(clip.format(), SampleFormat::Float32);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.frameCount(), 3u);
    EXPECT_FLOAT_EQ(clip.length(), 3.0f / 22050.0f);
    EXPECT_FLOAT_EQ(clip.sample(1, 0), 0.25f);
    EXPECT_FLOAT_EQ(clip.sample(1, 1), -0.25f);
    EXPECT_FLOAT_EQ(clip.sample(3, 0), 0.0f) << "past the end reads as silence";
    EXPECT_FLOAT_EQ(clip.sample(0, 2), 0.0f) << "a channel the clip lacks reads as silence";
}

TEST(AudioClip, Int16ClipReadsInUnitRange) {
    AudioClip clip("pcm", 1, 8000, std::vector<std::int16_t>{0, 16384, -32768, 32767});
    ASSERT_TRUE(clip.valid());
    EXPECT_EQ(clip.format(), SampleFormat::Int16);
    EXPECT_FLOAT_EQ(clip.length(), 4.0f / 8000.0f);
    // Reading divides by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(clip.sample(1), 0.5f);
    EXPECT_FLOAT_EQ(clip.sample(2), -1.0f);
    EXPECT_EQ(clip.toInt16(), (std::vector<std::int16_t>{0, 16384, -32768, 32767}));
}

TEST(AudioClip, FloatToInt16ClampsOverloads) {
    AudioClip clip("hot", 1, 8000, std::vector<float>{2.0f, -3.0f, 0.5f});
    // Writing clamps to -1..1 and scales by 32767, so -3.0 ends at -32767, not -32768, and 0.5
    // gives 16383.5, which rounds to 16384.
    EXPECT_EQ(clip.toInt16(), (std::vector<std::int16_t>{32767, -32767, 16384}));
}

TEST(AudioClip, MalformedShapesGiveAnEmptyClip) {
    struct Case {
        const char* what;
        int channels;
        int rate;
        std::size_t samples;
    };
    const Case cases[] = {
        {"no channel", 0, 44100, 4},     {"three channels", 3, 44100, 6},      {"zero rate", 1, 0, 4},
        {"negative rate", 1, -44100, 4}, {"half a stereo frame", 2, 44100, 5}, {"no samples", 1, 44100, 0},
    };
    for (const Case& c : cases) {
        AudioClip clip("bad", c.channels, c.rate, std::vector<float>(c.samples, 0.5f));
        EXPECT_FALSE(clip.valid()) << c.what;
        EXPECT_EQ(clip.frameCount(), 0u) << c.what;
        EXPECT_FLOAT_EQ(clip.length(), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(clip.sample(0), 0.0f) << c.what;
    }
}

}  // namespace
}  // namespace tarmac
