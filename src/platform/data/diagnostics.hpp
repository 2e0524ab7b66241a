#pragma once
// Error reporting while reading a data file: one line per problem in the engine log, naming
// the file, the place in it (a JSON pointer such as /objects/2/components/0/fields/lapNumber),
// the object concerned and what was expected.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class Log;

class Diagnostics {
public:
    Diagnostics(Log& log, std::string file) : log_(log), file_(std::move(file)) {}

    // `object` may be empty when the place lies outside any object.
    void error(std::string_view place, std::string_view object, std::string_view message);
    // After a load: a warning with the count, when there were errors.
    void summarize(std::string_view what);

    int errorCount() const { return errors_; }
    const std::string& file() const { return file_; }
    Log& log() const { return log_; }

private:
    Log& log_;
    std::string file_;
    int errors_ = 0;
};

// A JSON pointer one step below `base` (keys escaped as JSON pointers want).
std::string pointerTo(std::string_view base, std::string_view key);
std::string pointerTo(std::string_view base, std::size_t index);

// A short description of a value for "got ..." texts: the value itself, cut when long.
std::string describeJson(const nlohmann::json& value);

}  // namespace tarmac
