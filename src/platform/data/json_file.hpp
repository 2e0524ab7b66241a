#pragma once
// Reading JSON data files. Comments (// and /* */) are allowed. A syntax error is logged once,
// with the file, line and column, and the file counts as unreadable.
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tarmac {

class Log;

// `label` names the file in messages (a path relative to the content folder, say).
std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view label, Log& log);
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string_view label, Log& log);

}  // namespace tarmac
