#pragma once
// The build's scene list (content/build.json): scene names by build index. Index 0 is the
// start page; index 1 must be the main menu "Menu".
//
//   {"scenes": ["Start", "Menu", {"name": "Lobby", "file": "scenes/lobby.json"},
//               {"name": "Oval", "generator": "track", "source": "tracks/oval.json"}]}
//
// A plain name stands for the file scenes/<name>.json. A bad entry keeps its index (so the
// others keep theirs) but has no name and cannot be loaded.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class Log;

inline constexpr std::string_view kMenuSceneName = "Menu";

struct SceneEntry {
    std::string name;       // "" for an entry that could not be read
    std::string file;       // relative to the content folder; "" for a generated scene
    std::string generator;  // generator kind, or ""
    std::string source;     // the generator's source file, relative to the content folder
};

class SceneList {
public:
    SceneList() = default;
    // Reads a scene-list document; `label` names it in messages.
    static SceneList read(const nlohmann::json& document, std::string_view label, Log& log);
    // Reads a scene-list file; an unreadable file gives an empty list (logged).
    static SceneList load(const std::filesystem::path& file, std::string_view label, Log& log);

    int count() const { return static_cast<int>(entries_.size()); }
    // The entry at a build index, or nullptr.
    const SceneEntry* at(int index) const;
    // The build index of a scene, or -1.
    int indexOf(std::string_view name) const;
    const SceneEntry* find(std::string_view name) const { return at(indexOf(name)); }
    const std::vector<SceneEntry>& entries() const { return entries_; }

private:
    std::vector<SceneEntry> entries_;
};

}  // namespace tarmac
