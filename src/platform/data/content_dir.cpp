/*
 * Ranks three possible content folders; findContentDir() gathers them from the environment, the
 * build and the executable's location, and chooseContentDir() decides using its arguments and one
 * directory check.
 */
#include "platform/data/content_dir.hpp"

#include <cstdlib>

namespace tarmac {

std::filesystem::path chooseContentDir(const char* fromEnvironment, const std::filesystem::path& sourceTree,
                                       const std::filesystem::path& besideExecutable) {
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    std::error_code ec;
    // With the error_code, a path that can't be examined counts as absent instead of throwing.
    if (!sourceTree.empty() && std::filesystem::is_directory(sourceTree, ec)) return sourceTree;
    return besideExecutable;
}

std::filesystem::path findContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, the fallback is relative to the working directory.
    const std::filesystem::path beside = ec ? std::filesystem::path("content") : exe.parent_path() / "content";
    return chooseContentDir(std::getenv("TARMAC_CONTENT_DIR"), TARMAC_DEFAULT_CONTENT_DIR, beside);
}

}  // namespace tarmac
