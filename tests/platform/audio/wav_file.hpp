#pragma once
// Reads the WAV files OpenAL's wave-file device writes: 16-bit PCM or 32-bit float, plain or
// extensible headers.
#include <string>
#include <vector>

namespace tarmac::test {

struct WavData {
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples;  // interleaved, -1..1
    std::string error;           // empty when the file was read
};

WavData readWav(const std::string& path);
// Samples of one channel.
std::vector<float> channelSamples(const WavData& wav, int channel);

}  // namespace tarmac::test
