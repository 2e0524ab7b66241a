/*
 * Walks the keys of a JSON object and turns each one absent from the known list into a diagnostic
 * and a count.
 */
#include "platform/data/known_keys.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/data/closest_name.hpp"
#include "platform/data/diagnostics.hpp"

namespace tarmac {

int reportUnknownKeys(const nlohmann::json& object, std::span<const std::string_view> known, const std::string& place,
                      Diagnostics& diagnostics, std::string_view objectName) {
    // A value that is not an object counts as 0 and is not reported here, so a caller that needs
    // an object must check for it.
    if (!object.is_object()) return 0;
    int unknown = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        ++unknown;
        std::string hint = didYouMean(key, known);
        if (hint.empty()) hint = " (expected " + joinNames(known) + ")";
        diagnostics.error(pointerTo(place, key), objectName, "unknown key \"" + key + "\"" + hint);
    }
    return unknown;
}

}  // namespace tarmac
