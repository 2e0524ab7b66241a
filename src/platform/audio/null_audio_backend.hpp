#pragma once
// The silent backend of headless runs and of machines without a sound device. It keeps every
// voice's state and play position moving with the frame time (times the pitch), so a
// one-shot stops when its length has gone by and game logic that asks isPlaying sees what a
// player would hear. Loudness and direction reach it only when it is made to record them
// (for checks of what a device would be told); otherwise nobody works them out.
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace tarmac {

enum class NullMix {
    PlayPositions,  // pitch and looping only: what moves the play positions
    Everything,     // also the gain and direction a device would get
};

class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(NullMix recorded = NullMix::PlayPositions) : recorded_(recorded) {}
    std::string_view name() const override { return "null"; }
    bool usesSamples() const override { return false; }
    bool usesPlacement() const override { return recorded_ == NullMix::Everything; }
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
    void setMasterVolume(float volume) override { masterVolume_ = volume; }
    void advance(float seconds) override;

    // What a device would be told, for checks.
    float masterVolume() const { return masterVolume_; }
    const VoiceMix* mix(VoiceId voice) const;
    int voiceCount() const;

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        VoiceState state = VoiceState::Stopped;
        double position = 0;
        VoiceMix mix;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    std::vector<Voice> voices_;  // voice id = index + 1
    float masterVolume_ = 1;
    NullMix recorded_;
};

}  // namespace tarmac
