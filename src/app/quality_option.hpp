#pragma once
// `--quality Low|Medium|High`, read the same way by both command lines.
#include <optional>
#include <string>

namespace tarmac::app {

// Sets `level` to the named quality level, or `error` when the name is none of them.
void readQualityOption(const std::string& name, std::optional<int>& level, std::string& error);

}  // namespace tarmac::app
