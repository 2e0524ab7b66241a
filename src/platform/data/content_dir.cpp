/*
 * Gathers the candidate content folders from the environment, the build's compiled-in paths and
 * the running executable's location, then picks one by a rule that can be called apart with
 * candidates of its own.
 */
#include "platform/data/content_dir.hpp"

#include <cstdlib>

namespace tarmac {

std::filesystem::path chooseContentDir(const ContentDirCandidates& c) {
    // Taken without checking that the folder exists, so a mistyped value is not replaced by a
    // fallback.
    if (c.fromEnvironment && *c.fromEnvironment) return c.fromEnvironment;
    std::error_code ec;
    for (const std::filesystem::path* dir : {&c.installed, &c.sourceTree})
        if (!dir->empty() && std::filesystem::is_directory(*dir, ec)) return *dir;
    return c.besideExecutable;
}

std::filesystem::path findContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    ContentDirCandidates candidates{.fromEnvironment = std::getenv("TARMAC_CONTENT_DIR"),
                                    .installed = {},
                                    .sourceTree = TARMAC_DEFAULT_CONTENT_DIR,
                                    .besideExecutable = "content"};
    // If the link cannot be read, installed stays empty and is skipped, and the last resort is
    // relative to the working directory.
    if (!ec) {
        // The install puts the executables in <prefix>/bin and the content in
        // <prefix>/share/tarmac/content: the same relative path wherever the prefix is.
        candidates.installed = (exe.parent_path() / TARMAC_INSTALLED_CONTENT_FROM_BIN).lexically_normal();
        candidates.besideExecutable = exe.parent_path() / "content";
    }
    return chooseContentDir(candidates);
}

}  // namespace tarmac
