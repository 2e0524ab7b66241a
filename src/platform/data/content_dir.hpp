#pragma once
// Where the game's content folder is: $TARMAC_CONTENT_DIR, else the installed share folder
// (an installed game: <prefix>/share/tarmac/content beside <prefix>/bin), else the source
// tree's content/ (a build run in place), else content/ next to the executable.
#include <filesystem>

namespace tarmac {

// The places to look, in the order they are tried.
struct ContentDirCandidates {
    const char* fromEnvironment = nullptr;  // may be null or empty
    std::filesystem::path installed;        // used when it exists
    std::filesystem::path sourceTree;       // used when it exists
    std::filesystem::path besideExecutable;  // the last resort
};

// The rule itself: the environment wins; then the first existing of the installed and
// source-tree folders; otherwise the one beside the executable.
std::filesystem::path chooseContentDir(const ContentDirCandidates& candidates);

// The rule applied to this process.
std::filesystem::path findContentDir();

}  // namespace tarmac
