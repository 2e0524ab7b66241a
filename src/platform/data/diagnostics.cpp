/*
 * Writes each problem in a data file as one log line and counts it, so that summarize() can close
 * a load with a single warning. The free functions prepare the pieces of such a line: the place
 * and the offending value.
 */
#include "platform/data/diagnostics.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"

namespace tarmac {

void Diagnostics::error(std::string_view place, std::string_view object, std::string_view message) {
    ++errors_;
    std::string line = file_;
    line += ": ";
    // The object is named only together with a place; with an empty place the line is just file
    // and message.
    if (!place.empty()) {
        line += place;
        if (!object.empty()) {
            line += " (object \"";
            line += object;
            line += "\")";
        }
        line += ": ";
    }
    line += message;
    log_.error(line);
}

void Diagnostics::summarize(std::string_view what) {
    if (errors_ == 0) return;
    log_.warning(file_ + ": " + std::string(what) + " with " + std::to_string(errors_) +
                 (errors_ == 1 ? " error" : " errors") + "; the rest was kept");
}

std::string pointerTo(std::string_view base, std::string_view key) {
    std::string out(base);
    out += '/';
    for (char c : key) {
        // Escaping keeps a slash inside a key from looking like another step: base "/fields" and
        // key "a/b" give "/fields/a~1b".
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string pointerTo(std::string_view base, std::size_t index) {
    return std::string(base) + '/' + std::to_string(index);
}

std::string describeJson(const nlohmann::json& value) {
    constexpr std::size_t kMax = 48;
    // The replace handler substitutes invalid UTF-8, on which dump() would otherwise throw while
    // an error is being reported.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

}  // namespace tarmac
