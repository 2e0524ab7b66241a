/*
 * Maps voice ids to OpenAL sources and clips to AL buffers. play takes a clip's buffer from the
 * cache in Impl, uploading it if needed, attaches it to the voice's source and starts it. The
 * device then plays by itself, so state and time are read back from the source rather than tracked
 * here. setMix sends what changed since the previous mix, and advance only prunes the cache. AL
 * calls act on the current context, which open sets up before a voice can exist.
 */
#include "platform/audio/openal/openal_backend.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tarmac {

// Owns the device, context, sources and buffers. The destructor frees whatever has been acquired
// so far, so open can return early at any step.
struct OpenAlBackend::Impl {
    struct Voice {
        bool used = false;
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceMix mix;
        // False until the first setMix, which has to send every value because the defaults in mix
        // were not taken from the source.
        bool mixSent = false;
    };
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;  // keeps the key's clip alive while cached
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<Voice> voices;  // voice id = index + 1
    // Keyed by address, which stays unambiguous because the entry's own reference keeps another
    // clip from being allocated there.
    std::unordered_map<const AudioClip*, Buffer> buffers;
    int framesSincePrune = 0;

    Voice* find(VoiceId id) {
        if (id == 0 || id > voices.size() || !voices[id - 1].used) return nullptr;
        return &voices[id - 1];
    }
    const Voice* find(VoiceId id) const {
        if (id == 0 || id > voices.size() || !voices[id - 1].used) return nullptr;
        return &voices[id - 1];
    }

    // Returns the clip's cached buffer, or uploads the clip as 16-bit samples and caches the
    // result. 0 means failure and is not cached, so the next play tries again. The clip must be
    // non-null and valid, which play checks first.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.buffer;
        // Reading the error also clears it, so a failure left by an earlier call is not blamed on
        // alGenBuffers.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() != AL_NO_ERROR) return 0;
        const std::vector<std::int16_t> pcm = clip->toInt16();
        // The size is in bytes, not samples. OpenAL copies the data, so pcm may go out of scope
        // afterwards.
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    // Buffers whose clip only the cache still holds; no voice has them attached, because a
    // voice keeps its clip while the buffer is on its source.
    void pruneBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.use_count() == 1) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else
                ++it;
        }
    }

    // Order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
    // first, and both need the context to be current. The context in turn must be gone before its
    // device can close. After a failed open there are no voices or buffers, so no AL call is made
    // without a context.
    ~Impl() {
        for (Voice& v : voices)
            if (v.used) {
                alSourceStop(v.source);
                alDeleteSources(1, &v.source);
            }
        for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(const std::string& deviceName, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        error = deviceName.empty() ? "no default sound device" : "no sound device named \"" + deviceName + "\"";
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || alcMakeContextCurrent(impl->context) != ALC_TRUE) {
        error = "the sound device refused a context";
        return nullptr;  // Impl's destructor closes the device
    }
    alDistanceModel(AL_NONE);  // the audio service attenuates by distance itself
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
OpenAlBackend::~OpenAlBackend() = default;

std::string OpenAlBackend::deviceName() const {
    const ALCchar* n = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

int OpenAlBackend::sampleRate() const {
    ALCint rate = 0;
    alcGetIntegerv(impl_->device, ALC_FREQUENCY, 1, &rate);
    return rate;
}

// The source is made before a slot is taken, so a failure returns 0 and leaves the voice list
// untouched.
VoiceId OpenAlBackend::createVoice() {
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources
    // With a listener-relative source, the position set here and in setMix is an offset from the
    // listener, not a place in the world; 0, 0, 0 is heard in the middle.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    auto& voices = impl_->voices;
    auto free = std::find_if(voices.begin(), voices.end(), [](const Impl::Voice& v) { return !v.used; });
    if (free == voices.end()) free = voices.insert(voices.end(), Impl::Voice{});
    *free = Impl::Voice{};
    free->used = true;
    free->source = source;
    return static_cast<VoiceId>(free - voices.begin()) + 1;
}

void OpenAlBackend::releaseVoice(VoiceId id) {
    Impl::Voice* v = impl_->find(id);
    if (!v) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    alDeleteSources(1, &v->source);
    *v = Impl::Voice{};
}

void OpenAlBackend::play(VoiceId id, std::shared_ptr<const AudioClip> clip, float startTime) {
    Impl::Voice* v = impl_->find(id);
    if (!v) return;
    // OpenAL rejects a change of buffer on a playing or paused source, so the stop has to come
    // first.
    alSourceStop(v->source);
    const ALuint buffer = clip && clip->valid() ? impl_->bufferFor(clip) : 0;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    // The old clip is let go only after its buffer has left the source, since from then on
    // pruneBuffers may delete that buffer.
    v->clip = buffer ? std::move(clip) : nullptr;
    if (!buffer) return;
    // Set before alSourcePlay: on a source that is not playing, the offset is held and applied
    // when it starts.
    if (startTime > 0) alSourcef(v->source, AL_SEC_OFFSET, std::min(startTime, v->clip->length()));
    alSourcePlay(v->source);
}

void OpenAlBackend::pause(VoiceId id) {
    if (Impl::Voice* v = impl_->find(id); v && state(id) == VoiceState::Playing) alSourcePause(v->source);
}

void OpenAlBackend::resume(VoiceId id) {
    // alSourcePlay would restart a playing source and start a stopped one from the beginning, so
    // only a paused voice is passed on.
    if (Impl::Voice* v = impl_->find(id); v && state(id) == VoiceState::Paused) alSourcePlay(v->source);
}

void OpenAlBackend::stop(VoiceId id) {
    if (Impl::Voice* v = impl_->find(id)) alSourceStop(v->source);
}

VoiceState OpenAlBackend::state(VoiceId id) const {
    const Impl::Voice* v = impl_->find(id);
    if (!v) return VoiceState::Stopped;
    ALint s = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &s);
    if (s == AL_PLAYING) return VoiceState::Playing;
    if (s == AL_PAUSED) return VoiceState::Paused;
    // Also covers a source that has never been played, which OpenAL reports as AL_INITIAL.
    return VoiceState::Stopped;
}

float OpenAlBackend::time(VoiceId id) const {
    const Impl::Voice* v = impl_->find(id);
    if (!v || state(id) == VoiceState::Stopped) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlBackend::setTime(VoiceId id, float seconds) {
    Impl::Voice* v = impl_->find(id);
    if (v && v->clip && state(id) != VoiceState::Stopped)
        alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->length()));
}

void OpenAlBackend::setMix(VoiceId id, const VoiceMix& mix) {
    Impl::Voice* v = impl_->find(id);
    if (!v) return;
    const VoiceMix& last = v->mix;
    const bool all = !v->mixSent;
    // The comparisons use the values as the caller gave them, before clamping. A gain going from
    // 1.5 to 2 thus counts as a change and sends 1 again, which alters nothing.
    if (all || last.gain != mix.gain) alSourcef(v->source, AL_GAIN, std::clamp(mix.gain, 0.0f, 1.0f));
    if (all || last.pitch != mix.pitch) alSourcef(v->source, AL_PITCH, std::clamp(mix.pitch, kMinPitch, kMaxPitch));
    if (all || last.loop != mix.loop) alSourcei(v->source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    if (all || last.direction != mix.direction)
        // OpenAL looks down -z; our listener looks down +z.
        alSource3f(v->source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
    v->mix = mix;
    v->mixSent = true;
}

// Set on the listener, whose gain scales all sources, so the voices' own gains need no resending.
void OpenAlBackend::setMasterVolume(float volume) { alListenerf(AL_GAIN, std::clamp(volume, 0.0f, 1.0f)); }

void OpenAlBackend::advance(float) {
    // The device keeps its own time; only tidy the clip cache now and then.
    constexpr int kPruneEvery = 300;
    // Counts calls, not seconds: at 60 frames a second the cache is pruned about every 5 seconds.
    // A clip played again before then finds its buffer still uploaded.
    if (++impl_->framesSincePrune < kPruneEvery) return;
    impl_->framesSincePrune = 0;
    impl_->pruneBuffers();
}

}  // namespace tarmac
