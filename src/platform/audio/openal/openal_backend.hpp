#pragma once
// Sound through OpenAL Soft. Every voice is a listener-relative AL source: the audio service
// has already worked out loudness and direction, so OpenAL's own distance model is off.
// Clips are uploaded once, on first play, and dropped when no one holds them any more.
// One backend at a time per process (it makes its context current).
#include <memory>
#include <string>

#include "platform/audio/audio_backend.hpp"

namespace tarmac {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens `deviceName` (empty: the system's default device); nullptr with `error` set when
    // no device or context could be had.
    static std::unique_ptr<OpenAlBackend> open(const std::string& deviceName, std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    std::string_view name() const override { return "OpenAL"; }
    // The name OpenAL gives the opened device.
    std::string deviceName() const;
    // Output sample rate of the device.
    int sampleRate() const;

    VoiceId createVoice() override;
    void releaseVoice(VoiceId voice) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip, float startTime) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    VoiceState state(VoiceId voice) const override;
    float time(VoiceId voice) const override;
    void setTime(VoiceId voice, float seconds) override;
    void setMix(VoiceId voice, const VoiceMix& mix) override;
    void setMasterVolume(float volume) override;
    void advance(float seconds) override;

private:
    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tarmac
