#pragma once
// Chooses the sound backend at start-up: OpenAL on the system's device when there is one,
// otherwise the silent null backend, said once in the log.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/log.hpp"

namespace tarmac {

struct AudioDeviceOptions {
    std::string deviceName;  // empty: the system's default device
};

std::unique_ptr<AudioBackend> openAudioBackend(Log& log, const AudioDeviceOptions& options = {});

}  // namespace tarmac
