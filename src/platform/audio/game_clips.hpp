#pragma once
// The clips the game needs, made in code at start-up (no recorded files). Scene data names
// them as AudioClip assets by these names:
//   "Engine"        engine loop, 1 s, seamless; its pitch follows the car (0.5 idle .. ~1.4)
//   "Skid"          tyre squeal over filtered noise, 1 s, seamless; muted and unmuted by the car
//   "Impact"        short thump of a hit, 0.4 s
//   "CountdownBeep" the count beep, 0.3 s at 880 Hz
//   "CountdownGo"   the start beep, 0.7 s at 1760 Hz (an octave above the count)
//   "StampBoom"     low decaying hit of the result stamp, 1.5 s
//   "MenuClick"     interface click, 0.06 s
//   "Music"         four bars of a tune at 120 beats per minute, 8 s, seamless (menu music)
//   "Ambience"      wind and a far crowd under the race, 6 s, seamless
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace tarmac {

inline constexpr int kSynthSampleRate = 44100;

namespace clip_names {
inline constexpr std::string_view kEngine = "Engine";
inline constexpr std::string_view kSkid = "Skid";
inline constexpr std::string_view kImpact = "Impact";
inline constexpr std::string_view kCountdownBeep = "CountdownBeep";
inline constexpr std::string_view kCountdownGo = "CountdownGo";
inline constexpr std::string_view kStampBoom = "StampBoom";
inline constexpr std::string_view kMenuClick = "MenuClick";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kAmbience = "Ambience";
}  // namespace clip_names

struct NamedClip {
    std::string_view name;
    bool loops = false;  // made to be played looping, without a seam
    std::shared_ptr<const AudioClip> clip;
};

// Every game clip, in the order of the list above. Takes a few tens of milliseconds.
std::vector<NamedClip> synthesiseGameClips(int sampleRate = kSynthSampleRate);
// The same clips (names, lengths, looping) holding silence, made at once: for a game whose
// sound reaches no device, where only how long a clip plays matters.
std::vector<NamedClip> silentGameClips(int sampleRate = kSynthSampleRate);
// The clip of that name in `clips`, or nullptr.
std::shared_ptr<const AudioClip> findClip(const std::vector<NamedClip>& clips, std::string_view name);

AudioClip synthEngineLoop(int sampleRate = kSynthSampleRate);
AudioClip synthSkidLoop(int sampleRate = kSynthSampleRate);
AudioClip synthImpact(int sampleRate = kSynthSampleRate);
AudioClip synthCountdownBeep(int sampleRate = kSynthSampleRate);
AudioClip synthCountdownGo(int sampleRate = kSynthSampleRate);
AudioClip synthStampBoom(int sampleRate = kSynthSampleRate);
AudioClip synthMenuClick(int sampleRate = kSynthSampleRate);
AudioClip synthMusicLoop(int sampleRate = kSynthSampleRate);
AudioClip synthAmbienceLoop(int sampleRate = kSynthSampleRate);

// A plain sine tone with short edge ramps, mono float (for checks and calibration).
AudioClip makeTone(std::string name, float frequency, float seconds, float amplitude,
                   int sampleRate = kSynthSampleRate);

}  // namespace tarmac
