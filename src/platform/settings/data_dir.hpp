#pragma once
// Where the game keeps its user data (settings store, logs, screenshots).
#include <filesystem>
#include <optional>
#include <string>

namespace tarmac {

// The data directory, first match wins:
//   1. the --data-dir flag value, when given and not empty;
//   2. $TARMAC_DATA_DIR, when set and not empty;
//   3. $XDG_DATA_HOME/tarmac, when XDG_DATA_HOME is an absolute path (the XDG rules ignore
//      relative values);
//   4. $HOME/.local/share/tarmac, HOME taken from the environment or, when unset or empty,
//      from the user's password entry;
//   5. "tarmac-data" in the working directory when no home can be found at all.
// Reads the environment only; creates nothing.
std::filesystem::path resolveDataDir(std::optional<std::string> dataDirFlag);

// The settings store file inside a data directory: <dataDir>/settings.db.
std::filesystem::path settingsFile(const std::filesystem::path& dataDir);

}  // namespace tarmac
