/*
 * Enabling and disabling add and remove this listener in the sound service, and do nothing when
 * the engine has none.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac {

void AudioListener::OnEnable() {
    if (Audio* a = engine().service<Audio>()) a->addListener(*this);
}

void AudioListener::OnDisable() {
    if (Audio* a = engine().service<Audio>()) a->removeListener(*this);
}

}  // namespace tarmac
