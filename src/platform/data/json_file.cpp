#include "platform/data/json_file.hpp"

#include <fstream>
#include <sstream>

#include "platform/core/log.hpp"

namespace tarmac {

namespace {

// Far deeper than any data file needs; the library writes and copies values recursively, so a
// file of a million brackets would otherwise exhaust the stack when a message quotes it.
constexpr int kMaxDepth = 512;

struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string_view label, Log& log) {
    try {
        // `depth` counts the arrays and objects around the one that starts.
        const auto depthLimit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            using Event = nlohmann::json::parse_event_t;
            if ((event == Event::array_start || event == Event::object_start) && depth >= kMaxDepth) throw TooDeep{};
            return true;
        };
        return nlohmann::json::parse(text.begin(), text.end(), depthLimit, true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        log.error(std::string(label) + ": nested more than " + std::to_string(kMaxDepth) + " levels deep");
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[json.exception...] parse error at line L, column C: ...".
        std::string_view what = e.what();
        const auto at = what.find("line ");
        std::string detail = at == std::string_view::npos ? std::string(what) : std::string(what.substr(at));
        log.error(std::string(label) + ": " + detail);
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double, such as 1e400; the library's text quotes it: "... parsing '1e400'".
        const std::string_view what = e.what();
        const auto open = what.find('\''), close = what.rfind('\'');
        const std::string number = open < close ? std::string(what.substr(open + 1, close - open - 1)) : "";
        log.error(std::string(label) + ": the number " + number + " is too large to read");
    } catch (const std::exception& e) {
        log.error(std::string(label) + ": cannot be read: " + e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, std::string_view label, Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.error(std::string(label) + ": cannot open " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        log.error(std::string(label) + ": cannot read " + file.string());
        return std::nullopt;
    }
    return parseJson(text.str(), label, log);
}

}  // namespace tarmac
