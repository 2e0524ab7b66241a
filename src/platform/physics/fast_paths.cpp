/*
 * Turns the text of two environment variables into a set of on/off flags and logs the outcome. One
 * table ties each name to a pointer to its flag; switching off, parsing and listing names all walk
 * it. Control runs from the environment reader through the parser, then back to it for the warning
 * and the summary.
 */
#include "platform/physics/fast_paths.hpp"

#include <cstdlib>

#include "platform/core/log.hpp"

namespace tarmac {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

const std::array<PhysicsFastPaths::Switch, 4>& PhysicsFastPaths::switches() {
    // A new flag needs a row here and a larger array size: without one it stays at its default of
    // true even after allOff().
    static const std::array<Switch, 4> kSwitches{{
        {"ray_index", &PhysicsFastPaths::rayIndex},
        {"triangle_grid", &PhysicsFastPaths::triangleGrid},
        {"triangle_contacts", &PhysicsFastPaths::triangleContacts},
        {"compound_mesh", &PhysicsFastPaths::compoundMesh},
    }};
    return kSwitches;
}

PhysicsFastPaths PhysicsFastPaths::allOff() {
    PhysicsFastPaths paths;
    for (const Switch& s : switches()) paths.*s.flag = false;
    return paths;
}

PhysicsFastPaths PhysicsFastPaths::parse(const char* fast, const char* off, std::string* unknown) {
    if (unknown) unknown->clear();
    if (fast) {
        const std::string_view value = trimmed(fast);
        // This returns before `off` is read, so its names go unchecked. Matching is
        // case-sensitive: "OFF" counts as unknown and turns nothing off.
        if (value == "0" || value == "off" || value == "false") return allOff();
        if (!value.empty() && value != "1" && value != "on" && value != "true" && unknown)
            *unknown = "TARMAC_PHYSICS_FAST=" + std::string(value);
    }
    PhysicsFastPaths paths;
    std::string_view rest = off ? std::string_view(off) : std::string_view();
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        // Without a comma, `comma` is npos and substr takes all that remains. "ray_index,,foo"
        // clears rayIndex, skips the empty name and reports foo.
        const std::string_view name = trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (name.empty()) continue;
        bool known = false;
        for (const Switch& s : switches())
            if (s.name == name) {
                paths.*s.flag = false;
                known = true;
            }
        if (!known && unknown) {
            // `unknown` may already hold the rejected value of `fast`.
            if (!unknown->empty()) *unknown += ",";
            *unknown += name;
        }
    }
    return paths;
}

PhysicsFastPaths PhysicsFastPaths::fromEnvironment(Log& log) {
    std::string unknown;
    const PhysicsFastPaths paths =
        parse(std::getenv("TARMAC_PHYSICS_FAST"), std::getenv("TARMAC_PHYSICS_FAST_OFF"), &unknown);
    if (!unknown.empty()) {
        std::string known;
        for (const Switch& s : switches()) known += (known.empty() ? "" : ", ") + std::string(s.name);
        log.warning("physics fast paths: " + unknown + " is not known (TARMAC_PHYSICS_FAST is 0 or 1, and "
                    "TARMAC_PHYSICS_FAST_OFF lists some of " + known + ")");
    }
    if (!(paths == allOn())) log.info("physics fast paths off: " + paths.offNames());
    return paths;
}

std::string PhysicsFastPaths::offNames() const {
    std::string names;
    // Names come out in table order, whatever order they were given in.
    for (const Switch& s : switches())
        if (!(this->*s.flag)) names += (names.empty() ? "" : ",") + std::string(s.name);
    return names;
}

}  // namespace tarmac
