#pragma once
// Keys of a JSON object checked against the keys a reader knows: each unknown key is one
// error naming the nearest known key ("did you mean") or, when none is near, all of them.
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class Diagnostics;

// Reports every key of `object` (a JSON object) not in `known`, at its place below `place`;
// `object` names the object concerned in the messages, or is empty. Returns how many there were.
int reportUnknownKeys(const nlohmann::json& object, std::span<const std::string_view> known, const std::string& place,
                      Diagnostics& diagnostics, std::string_view objectName = {});

}  // namespace tarmac
