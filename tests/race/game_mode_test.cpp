// The stored game mode read as one of the four modes: exact texts only, anything else (and no
// store at all) is no mode; a store the menu has not written yet reads as Arcade.
#include "race/game_mode.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/core.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::test {
namespace {

TEST(GameMode, EachStoredTextNamesItsModeAndNoOtherTextNamesOne) {
    struct Case {
        std::string text;
        GameMode mode;
    };
    const Case cases[] = {
        {"Arcade", GameMode::Arcade},
        {"TimeTrial", GameMode::TimeTrial},
        {"Championship", GameMode::Championship},
        {"OnlineMultiPlayer", GameMode::OnlineMultiPlayer},
        {"", GameMode::Unknown},
        {"arcade", GameMode::Unknown},
        {"Time Trial", GameMode::Unknown},
        {"Online", GameMode::Unknown},
        {"Arcade ", GameMode::Unknown},
    };
    Engine engine{EngineOptions{.logToStderr = false}};
    EXPECT_EQ(storedGameMode(engine), GameMode::Unknown) << "without a settings store";
    SettingsStore& store = engine.provide(SettingsStore::openInMemory(engine.log()));
    EXPECT_EQ(storedGameMode(engine), GameMode::Arcade) << "nothing stored yet";
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        EXPECT_EQ(gameModeNamed(c.text), c.mode);
        store.setString(keys::WhichGameMode, c.text);
        EXPECT_EQ(storedGameMode(engine), c.mode);
    }
}

}  // namespace
}  // namespace tarmac::test
