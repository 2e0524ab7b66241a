/*
 * Tries OpenAL on the requested device and, if that fails, logs the reason as a warning and
 * returns a NullAudioBackend, so callers get a backend either way.
 */
#include "platform/audio/openal/open_audio_backend.hpp"

#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/openal/openal_backend.hpp"

namespace tarmac {

std::unique_ptr<AudioBackend> openAudioBackend(Log& log, const AudioDeviceOptions& options) {
    std::string error;
    if (auto backend = OpenAlBackend::open(options.deviceName, error)) return backend;
    log.warning("Audio: " + error + "; the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace tarmac
