#pragma once
// The sound service: the master volume, the listener, and the bridge from audio sources to a
// backend. Each frame (in the render step) it moves the backend's clock on, then tells the
// backend how loud, how high and from where every playing source sounds (a backend without a
// device is told only how high and whether it loops).
//
//   engine.provide(std::make_unique<Audio>(openAudioBackend(engine.log())));
//   engine.service<Audio>()->setMasterVolume(0.5f);
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/audio/spatial_mix.hpp"
#include "platform/core/engine.hpp"

namespace tarmac {

class AudioSource;
class AudioListener;

class Audio final : public EngineSystem {
public:
    // Without a backend the silent null backend plays.
    explicit Audio(std::unique_ptr<AudioBackend> backend = nullptr);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The global volume, 0..1, scaling every sound.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);

    AudioBackend& backend() { return *backend_; }
    std::string_view backendName() const { return backend_->name(); }
    // The listener that hears, or nullptr (then the world origin hears).
    AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }
    ListenerPose listenerPose() const;
    // Sources that hold voices right now.
    int activeSourceCount() const { return static_cast<int>(sources_.size()); }

    void render(Engine& engine) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    // A voice for `source`, created on first use; 0 when the backend has none left.
    VoiceId mainVoice(AudioSource& source);
    VoiceId oneShotVoice(AudioSource& source);
    void forget(AudioSource& source);
    void applyMix(const AudioSource& source, VoiceId voice, float volumeScale, const ListenerPose& pose);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    VoiceId newVoice(Log& log);

    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1;
    bool reportedNoVoice_ = false;
    std::vector<AudioSource*> sources_;      // not owned: sources remove themselves
    std::vector<AudioListener*> listeners_;  // not owned, in the order they were enabled
};

}  // namespace tarmac
