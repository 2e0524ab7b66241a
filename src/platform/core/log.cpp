/*
 * Filters, echoes and stores diagnostic lines, then searches the stored ones. Lines below the
 * minimum level go nowhere.
 */
#include "platform/core/log.hpp"

#include <cstdio>

namespace tarmac {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// At least one line of capacity is kept, so a full buffer has a line to evict in write.
Log::Log(std::size_t capacity, bool echoToStderr) : capacity_(capacity == 0 ? 1 : capacity), echo_(echoToStderr) {}

void Log::write(LogLevel level, std::string_view text) {
    if (level < minimum_) return;
    // The explicit length is needed because a string_view need not end in a null character.
    if (echo_) std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(text.size()), text.data());
    if (lines_.size() == capacity_) lines_.pop_front();
    lines_.push_back({level, std::string(text)});
}

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

std::size_t Log::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace tarmac
