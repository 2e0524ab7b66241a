/*
 * Checks the order in which resolveDataDir picks a directory: the flag, then TARMAC_DATA_DIR,
 * XDG_DATA_HOME and HOME, and at last the home in the password entry. The environment belongs to
 * the whole process, so the fixture saves the variables before each of its tests and puts them
 * back afterwards. settingsFile is checked apart, by its path argument alone.
 */
#include "platform/settings/data_dir.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace tarmac {
namespace {

using Env = std::optional<std::string>;  // nullopt: unset; "" : set but empty

// The array saved uses the same indexes, so its size must follow this list.
constexpr std::array<const char*, 3> Variables{"TARMAC_DATA_DIR", "XDG_DATA_HOME", "HOME"};

void setVariable(const char* name, const Env& value) {
    // Tests for presence, not content: an empty string is set as an empty variable, which the
    // cases tell apart from an unset one.
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

// Restores the variables the cases change.
class DataDirTest : public ::testing::Test {
protected:
    DataDirTest() {
        for (std::size_t i = 0; i < Variables.size(); ++i) {
            const char* value = std::getenv(Variables[i]);
            // Copies the text, since a later setenv may invalidate the pointer from getenv.
            saved[i] = value != nullptr ? Env(value) : std::nullopt;
        }
    }
    ~DataDirTest() override {
        for (std::size_t i = 0; i < Variables.size(); ++i) setVariable(Variables[i], saved[i]);
    }

    std::array<Env, 3> saved;
};

struct Case {
    const char* name;
    // Passed to resolveDataDir as an argument; the next three go into the environment.
    Env flag;
    Env tarmacDataDir;
    Env xdgDataHome;
    Env home;
    std::string expected;
};

TEST_F(DataDirTest, FirstGivenSourceWins) {
    const Case cases[] = {
        {"flag beats everything", "/flag/dir", "/env/dir", "/xdg", "/home/u", "/flag/dir"},
        {"relative flag kept as given", "rel/dir", std::nullopt, std::nullopt, "/home/u", "rel/dir"},
        {"empty flag ignored", "", "/env/dir", "/xdg", "/home/u", "/env/dir"},
        {"env beats xdg", std::nullopt, "/env/dir", "/xdg", "/home/u", "/env/dir"},
        {"empty env ignored", std::nullopt, "", "/xdg", "/home/u", "/xdg/tarmac"},
        {"xdg data home", std::nullopt, std::nullopt, "/xdg", "/home/u", "/xdg/tarmac"},
        {"xdg with trailing slash", std::nullopt, std::nullopt, "/xdg/", "/home/u", "/xdg/tarmac"},
        {"empty xdg ignored", std::nullopt, std::nullopt, "", "/home/u", "/home/u/.local/share/tarmac"},
        {"relative xdg ignored", std::nullopt, std::nullopt, "xdg", "/home/u", "/home/u/.local/share/tarmac"},
        {"home only", std::nullopt, std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/tarmac"},
    };
    for (const Case& c : cases) {
        // All three are set for each case, so nothing leaks in from the case before or from the
        // caller's shell.
        setVariable("TARMAC_DATA_DIR", c.tarmacDataDir);
        setVariable("XDG_DATA_HOME", c.xdgDataHome);
        setVariable("HOME", c.home);
        // Both sides are normalised, so details such as a doubled slash do not matter; a relative
        // path stays relative.
        EXPECT_EQ(resolveDataDir(c.flag).lexically_normal(), std::filesystem::path(c.expected).lexically_normal())
            << c.name;
    }
}

TEST_F(DataDirTest, WithoutHomeTheUsersHomeFromThePasswordEntryIsUsed) {
    const passwd* entry = getpwuid(getuid());
    // getpwuid gives null for a user without an entry, and pw_dir is read next.
    ASSERT_NE(entry, nullptr);
    const std::filesystem::path expected = std::filesystem::path(entry->pw_dir) / ".local/share/tarmac";
    for (const Env& home : {Env(std::nullopt), Env("")}) {
        setVariable("TARMAC_DATA_DIR", std::nullopt);
        setVariable("XDG_DATA_HOME", std::nullopt);
        setVariable("HOME", home);
        EXPECT_EQ(resolveDataDir(std::nullopt), expected) << (home ? "empty HOME" : "unset HOME");
    }
}

TEST(SettingsFile, IsSettingsDbInTheDataDir) {
    EXPECT_EQ(settingsFile("/data/tarmac"), std::filesystem::path("/data/tarmac/settings.db"));
    EXPECT_EQ(settingsFile("rel"), std::filesystem::path("rel/settings.db"));
}

}  // namespace
}  // namespace tarmac
