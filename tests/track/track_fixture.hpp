#pragma once
// A small sound track document to break in tests, and a quiet log whose error lines the tests
// read back.
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "track/track_reader.hpp"

namespace tarmac::track::test {

using nlohmann::json;

// An oval of two 12.5 m straights joined by half circles of radius 5 (16 control points).
inline json oval() {
    json points = json::array();
    auto arc = [&](float centreZ, float from) {
        for (int k = 0; k < 7; ++k) {
            const float a = from + static_cast<float>(k) / 6.0f * 3.14159265f;
            points.push_back({5.0f * std::sin(a), 0.0f, centreZ + 5.0f * std::cos(a)});
        }
    };
    arc(6.25f, -1.5707963f);
    points.push_back({5, 0, 0});
    arc(-6.25f, 1.5707963f);
    points.push_back({-5, 0, 0});
    return {{"name", "Oval"}, {"laps", 3}, {"defaultWidth", 1.75}, {"points", points}};
}

inline std::vector<std::string> errorLines(const Log& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

struct QuietLog {
    Log log{4096, false};

    std::optional<TrackDescription> read(const json& document, std::string_view file = "oval.json") {
        return readTrack(document, file, log);
    }
    // Every error line so far, one per line, for failure messages.
    std::string errors() const {
        std::string out;
        for (const auto& e : errorLines(log)) out += e + "\n";
        return out;
    }
};

}  // namespace tarmac::track::test
