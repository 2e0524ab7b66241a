/*
 * Resolves a typed track name to a scene name, or explains the miss. The engine overload gathers
 * the scene names and the track names, then hands both lists to the other overload, which does the
 * matching.
 */
#include "app/track_name.hpp"

#include <algorithm>
#include <cctype>

#include "platform/core/engine.hpp"
#include "platform/data/closest_name.hpp"
#include "platform/data/data_scene_source.hpp"

namespace tarmac::app {
namespace {

// Takes the characters as unsigned char because std::tolower is undefined for negative values
// other than EOF.
bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

TrackMatch matchTrackName(std::string_view asked, const std::vector<std::string>& scenes,
                          const std::vector<std::string>& tracks) {
    TrackMatch match;
    // The exact name goes first so that scenes differing only in case can each still be reached.
    if (std::ranges::find(scenes, asked) != scenes.end()) {
        match.scene = asked;
        return match;
    }
    std::vector<std::string_view> alike;
    for (const std::string& scene : scenes)
        if (sameLetters(scene, asked)) alike.push_back(scene);
    // Two or more candidates count as a miss: "OVAL" is refused when both "Oval" and "oval" exist.
    if (alike.size() == 1) {
        match.scene = alike.front();
        return match;
    }
    const std::vector<std::string_view> known(tracks.begin(), tracks.end());
    match.problem = "no track named \"" + std::string(asked) + "\"" + didYouMean(asked, known);
    match.problem += known.empty() ? "; the content has no tracks" : "; the tracks are " + joinNames(known);
    return match;
}

TrackMatch matchTrackName(std::string_view asked, const Engine& engine) {
    std::vector<std::string> scenes, tracks;
    if (const SceneSource* source = engine.sceneSource()) {
        for (int i = 0; i < source->sceneCount(); ++i) scenes.push_back(source->sceneName(i));
    }
    // The generator of a scene is known only from a DataSceneSource's entries; with another source
    // `tracks` stays empty.
    if (const auto* data = dynamic_cast<const DataSceneSource*>(engine.sceneSource()))
        for (const SceneEntry& entry : data->list().entries())
            if (entry.generator == "track" && !entry.name.empty()) tracks.push_back(entry.name);
    return matchTrackName(asked, scenes, tracks);
}

}  // namespace tarmac::app
