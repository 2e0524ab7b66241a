#pragma once
// Where the game's content folder is: $TARMAC_CONTENT_DIR, else the source tree's content/
// (a build run in place), else content/ next to the executable (an installed game).
#include <filesystem>

namespace tarmac {

// The rule itself: `fromEnvironment` (may be null or empty) wins; `sourceTree` is used when it
// exists; otherwise `besideExecutable`.
std::filesystem::path chooseContentDir(const char* fromEnvironment, const std::filesystem::path& sourceTree,
                                       const std::filesystem::path& besideExecutable);

// The rule applied to this process.
std::filesystem::path findContentDir();

}  // namespace tarmac
