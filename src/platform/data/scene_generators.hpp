#pragma once
// Builders of scene documents from other files: a scene-list entry with "generator": "track"
// hands its "source" file to the generator of that kind, which returns the scene document
// ({"objects": [...]}) or nothing, after logging why.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarmac {

class Log;

class SceneGenerators {
public:
    // `source` is the full path of the entry's source file.
    using Generator = std::function<std::optional<nlohmann::json>(const std::filesystem::path& source, Log& log)>;

    // Replaces an earlier generator of the same kind.
    void addGenerator(std::string_view kind, Generator generator);
    const Generator* find(std::string_view kind) const;

private:
    std::map<std::string, Generator, std::less<>> generators_;
};

}  // namespace tarmac
