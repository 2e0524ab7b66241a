#pragma once
// The diagnostic log: one write function with a level, a ring buffer that tests read back,
// and an echo to stderr that a run can switch off.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace tarmac {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    explicit Log(std::size_t capacity = 4096, bool echoToStderr = true);

    void write(LogLevel level, std::string_view text);
    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    // Lines kept so far, oldest first; at most `capacity` of them.
    const std::deque<LogLine>& lines() const { return lines_; }
    // True when a kept line contains `fragment`.
    bool contains(std::string_view fragment) const;
    // Number of kept lines that contain `fragment`.
    std::size_t count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    void setEcho(bool echoToStderr) { echo_ = echoToStderr; }
    // Lines below this level are dropped (neither kept nor echoed).
    void setMinimumLevel(LogLevel level) { minimum_ = level; }

private:
    std::deque<LogLine> lines_;
    std::size_t capacity_;
    bool echo_;
    LogLevel minimum_ = LogLevel::Debug;
};

const char* toString(LogLevel level);

}  // namespace tarmac
