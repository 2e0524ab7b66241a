#pragma once
// The keys of a scene object's own properties in scene and template files (name, tag, layer,
// active flag and transform), read the same way on an object entry and in a "set" override.
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class Diagnostics;
class SceneObject;

inline constexpr std::array<std::string_view, 8> kPropertyKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "rotationQuat", "scale"};

bool isPropertyKey(std::string_view key);

// Sets the property `key` of `o` from `value`; false (reported at `place`) when the value does
// not fit. "name" is only checked: the caller names the object.
bool readProperty(Diagnostics& diag, SceneObject& o, std::string_view key, const nlohmann::json& value,
                  const std::string& place, std::string_view object);

}  // namespace tarmac
