/*
 * Builds the path of the user data directory from the flag, the environment or the password
 * database, returning at the first usable source, and touches no directory itself.
 */
#include "platform/settings/data_dir.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tarmac {

namespace {

// The variable's value, or nothing when it is unset or empty.
std::optional<std::string> envValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeFromPasswordEntry() {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 when the system states no limit, hence the fallback size.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return std::nullopt;
    if (found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
    // The entry's strings live in `buffer`, so the path is copied out before the buffer goes.
    return std::string(found->pw_dir);
}

}  // namespace

std::filesystem::path resolveDataDir(std::optional<std::string> dataDirFlag) {
    if (dataDirFlag && !dataDirFlag->empty()) return std::filesystem::path(*dataDirFlag);
    if (auto dir = envValue("TARMAC_DATA_DIR")) return std::filesystem::path(*dir);
    if (auto xdg = envValue("XDG_DATA_HOME")) {
        std::filesystem::path base(*xdg);
        // A relative value falls through to HOME: "data" is skipped, while "/srv/data" gives
        // "/srv/data/tarmac".
        if (base.is_absolute()) return base / "tarmac";
    }
    auto home = envValue("HOME");
    if (!home) home = homeFromPasswordEntry();
    if (home) return std::filesystem::path(*home) / ".local" / "share" / "tarmac";
    return std::filesystem::path("tarmac-data");
}

std::filesystem::path settingsFile(const std::filesystem::path& dataDir) { return dataDir / "settings.db"; }

}  // namespace tarmac
