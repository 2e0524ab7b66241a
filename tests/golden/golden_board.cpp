/*
 * Writes a race result as plain text: a title, a heading, a line for each car in the order of the
 * result's list, which is not sorted here, and the simulated time. All times go through ms, so
 * differences lost in its rounding do not show.
 */
#include "golden/golden_board.hpp"

#include <cmath>
#include <cstdio>

namespace tarmac::golden_test {
namespace {

// Seconds as whole milliseconds, rounded: "55.761".
std::string ms(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(seconds));
    return text;
}

}  // namespace

std::string boardRecord(const std::string& title, const app::RaceResult& result) {
    std::string out = "# " + title + "\n# pos slot car finished time respawns | laps\n";
    for (const auto& car : result.cars) {
        out += std::to_string(car.position) + " " + std::to_string(car.slot) + " " + car.name + " " +
               (car.finished ? "yes" : "no") + " " + ms(car.time) + " " + std::to_string(car.respawns) + " |";
        for (float lap : car.laps) out += " " + ms(lap);
        out += "\n";
    }
    out += "simulated " + ms(static_cast<float>(result.simulatedSeconds)) + "\n";
    return out;
}

}  // namespace tarmac::golden_test
