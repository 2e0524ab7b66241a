// The stored bindings: the defaults written on a store without bindings (factory table or the
// scene's asset), the sentinel that keeps a stored set, the validity of the factory texts for
// the input layer, and loading into a working record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/default_bindings.hpp"
#include "input/default_inputs_values.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/key_code.hpp"
#include "platform/input/pad_names.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/settings/temp_dir.hpp"
#include "race/settings_keys.hpp"

namespace tarmac::test {
namespace {

// Checks how default bindings get into the settings store and out again: written from the factory
// table or from an asset, kept when a set is already there, and loaded into a working record. The
// store tests use a fresh database per test, while the factory tests ask the table directly and
// compare its texts with the names the input layer can parse. Bindings are addressed by player,
// device and action, and an action's number is also its position in the asset and record lists.
// The helper turns such a number back into an action for the loops.
BindingAction actionAt(int i) { return static_cast<BindingAction>(i); }

class BindingsStore : public ::testing::Test {
protected:
    TempDir dir;
    Log log{4096, false};
    // Opened from the directory and the log, so it must stay declared after them: members are
    // built in this order and destroyed in reverse, which closes the store before its directory
    // goes.
    std::unique_ptr<SettingsStore> store = SettingsStore::open(dir / "settings.db", log);

    // Counts keys that exist, whatever their text, so a binding stored as empty still counts. A
    // full set is 2 players x 2 devices x 9 actions = 36.
    int storedBindingCount() const {
        int count = 0;
        for (int p = 1; p <= 2; ++p)
            for (auto d : keys::BindingDevices)
                for (auto a : keys::BindingActions) count += store->hasKey(keys::binding(p, d, a)) ? 1 : 0;
        return count;
    }
};

TEST_F(BindingsStore, AnEmptyStoreGetsAll36BindingsWithTheFactoryTexts) {
    EXPECT_FALSE(bindingsStored(*store));
    // True means that the defaults were written just now; the sentinel test below gets false from
    // the same call.
    EXPECT_TRUE(writeDefaultBindingsIfAbsent(*store, nullptr, &log));
    EXPECT_EQ(storedBindingCount(), 36);
    EXPECT_TRUE(bindingsStored(*store));

    // The table players and designers know, read back through the keys.
    struct Row {
        BindingAction action;
        const char* p1Desktop;
        const char* p1Pad;
        const char* p2Desktop;
        const char* p2Pad;
    };
    // An empty text here is a stored default, not a missing key: the keyboard has none for
    // Validate, Back and Pause, and Other has none on either device.
    const Row rows[] = {
        {BindingAction::Left, "LeftArrow", "Joystick1Axis1", "S", "Joystick2Axis1"},
        {BindingAction::Right, "RightArrow", "Joystick1Axis1", "F", "Joystick2Axis1"},
        {BindingAction::Acceleration, "UpArrow", "Joystick1Axis6", "E", "Joystick2Axis6"},
        {BindingAction::Break, "DownArrow", "Joystick1Axis5", "D", "Joystick2Axis5"},
        {BindingAction::Other, "", "", "", ""},
        {BindingAction::Respawn, "H", "Joystick1Button19", "C", "Joystick2Button19"},
        {BindingAction::Validate, "", "Joystick1Button16", "", "Joystick2Button16"},
        {BindingAction::Back, "", "Joystick1Button17", "", "Joystick2Button17"},
        {BindingAction::Pause, "", "Joystick1Button9", "", "Joystick2Button9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(actionName(r.action)));
        EXPECT_EQ(store->getString(bindingKey(1, BindingDevice::Desktop, r.action)), r.p1Desktop);
        EXPECT_EQ(store->getString(bindingKey(1, BindingDevice::Pad, r.action)), r.p1Pad);
        EXPECT_EQ(store->getString(bindingKey(2, BindingDevice::Desktop, r.action)), r.p2Desktop);
        EXPECT_EQ(store->getString(bindingKey(2, BindingDevice::Pad, r.action)), r.p2Pad);
    }
}

TEST_F(BindingsStore, TheSentinelKeepsAStoredSetEvenWhenOtherKeysAreMissing) {
    // This one key is enough to mark the set as stored. It is a binding itself, which is why the
    // count at the end is 2 (this key and the Pause binding) and not 1.
    store->setString(keys::BindingsSentinel, "Q");
    store->setString(keys::binding(2, keys::device::Pad, keys::action::Pause), "Joystick2Button3");
    EXPECT_FALSE(writeDefaultBindingsIfAbsent(*store, nullptr, &log));
    EXPECT_EQ(store->getString(keys::BindingsSentinel), "Q");
    EXPECT_EQ(store->getString(keys::binding(2, keys::device::Pad, keys::action::Pause)), "Joystick2Button3");
    EXPECT_EQ(storedBindingCount(), 2);
}

TEST_F(BindingsStore, WritingTheDefaultsAgainRestoresEveryRemappedBinding) {
    writeDefaultBindings(*store, nullptr);
    store->setString(bindingKey(1, BindingDevice::Desktop, BindingAction::Left), "A");
    store->setString(bindingKey(2, BindingDevice::Pad, BindingAction::Validate), "");
    // Unlike the variant that checks the sentinel first, this call overwrites without asking. Both
    // a changed text and one cleared to empty must come back.
    writeDefaultBindings(*store, nullptr);
    EXPECT_EQ(readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Left), "LeftArrow");
    EXPECT_EQ(readBinding(*store, 2, BindingDevice::Pad, BindingAction::Validate), "Joystick2Button16");
}

// Every factory text names something the input layer knows: a key (read back under the same
// name), or a pad axis or button of the player's own pad.
TEST(FactoryBindings, EveryTextIsAKeyOrAnInputOfThePlayersOwnPad) {
    for (int p = 1; p <= 2; ++p)
        for (int a = 0; a < kBindingActionCount; ++a) {
            const BindingAction action = actionAt(a);
            SCOPED_TRACE("player " + std::to_string(p) + " " + std::string(actionName(action)));
            const std::string_view desktop = factoryBinding(p, BindingDevice::Desktop, action);
            if (!desktop.empty()) {
                EXPECT_NE(keyCodeFromName(desktop), KeyCode::None);
                // Reading the name back catches a text that parses but would be shown or stored
                // under another spelling.
                EXPECT_EQ(keyName(keyCodeFromName(desktop)), desktop);
            }
            const std::string_view pad = factoryBinding(p, BindingDevice::Pad, action);
            if (pad.empty()) continue;
            // Axes and buttons are parsed by different functions, so the text's kind is settled
            // first. Pad numbers start at 1 in both, like the players.
            if (isAxisBinding(pad)) {
                const auto axis = parsePadAxisName(pad);
                // Has to stop the test on failure, because the next line reads the parsed value.
                ASSERT_TRUE(axis.has_value());
                EXPECT_EQ(axis->pad, p);
            } else {
                const KeyCode button = keyCodeFromName(pad);
                EXPECT_NE(button, KeyCode::None);
                EXPECT_EQ(padOf(button), p);
            }
        }
}

TEST(FactoryBindings, LeftAndRightShareOnePadAxisWhileThrottleAndBrakeHaveTheirOwn) {
    for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(p);
        // One axis covers both steering directions, so the two actions have to name the same one.
        // Throttle and brake must differ, or one movement would drive both.
        EXPECT_EQ(factoryBinding(p, BindingDevice::Pad, BindingAction::Left),
                  factoryBinding(p, BindingDevice::Pad, BindingAction::Right));
        EXPECT_NE(factoryBinding(p, BindingDevice::Pad, BindingAction::Acceleration),
                  factoryBinding(p, BindingDevice::Pad, BindingAction::Break));
    }
    // Outside players 1 and 2 there is no default.
    EXPECT_EQ(factoryBinding(3, BindingDevice::Desktop, BindingAction::Left), "");
}

TEST(FactoryBindings, AKeyTextThatDiffersOnlyInLetterCaseReadsAsNone) {
    // Names match exactly. Besides letter case the list holds a leading space, a trailing space
    // and the empty text, none of which is trimmed or accepted.
    const char* damaged[] = {"leftarrow", "LEFTARROW", "h", " H", "H ", "Joystick1button19", ""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        EXPECT_EQ(keyCodeFromName(text), KeyCode::None);
    }
}

// An asset whose every entry says where it came from ("D1.3": player 1, Desktop entry 3).
DefaultInputsValues labelledAsset(int players = 2, std::size_t entries = 9) {
    DefaultInputsValues asset;
    for (int p = 1; p <= players; ++p) {
        BindingLists lists;
        for (std::size_t i = 0; i < entries; ++i) {
            lists.Desktop.push_back("D" + std::to_string(p) + "." + std::to_string(i));
            lists.Gamepad.push_back("G" + std::to_string(p) + "." + std::to_string(i));
        }
        asset.ListOfInputs.push_back(lists);
    }
    return asset;
}

TEST_F(BindingsStore, AnAssetGivesTheDefaultsButNeverKeyboardMenuKeysNorPadOther) {
    const DefaultInputsValues asset = labelledAsset();
    writeDefaultBindings(*store, &asset, &log);
    EXPECT_EQ(storedBindingCount(), 36);
    for (int p = 1; p <= 2; ++p)
        for (int a = 0; a < kBindingActionCount; ++a) {
            const BindingAction action = actionAt(a);
            SCOPED_TRACE("player " + std::to_string(p) + " " + std::string(actionName(action)));
            // The asset has a label for all nine keyboard entries, yet just these five are taken.
            // For Other, Validate, Back and Pause the label must be dropped and an empty text
            // stored.
            const bool desktopFromAsset = action == BindingAction::Left || action == BindingAction::Right ||
                                          action == BindingAction::Acceleration ||
                                          action == BindingAction::Break || action == BindingAction::Respawn;
            const bool padFromAsset = action != BindingAction::Other;
            const std::string suffix = std::to_string(p) + "." + std::to_string(a);
            EXPECT_EQ(readBinding(*store, p, BindingDevice::Desktop, action), desktopFromAsset ? "D" + suffix : "");
            EXPECT_EQ(readBinding(*store, p, BindingDevice::Pad, action), padFromAsset ? "G" + suffix : "");
        }
    // A complete asset must write without a complaint; the dropped entries are not reported as
    // lacking.
    EXPECT_FALSE(log.contains("KVR Creator"));
}

TEST_F(BindingsStore, AnAssetTooSmallLeavesItsMissingBindingsEmptyAndSaysSo) {
    struct Case {
        const char* name;
        int players;
        std::size_t entries;
    };
    // With four entries the lists end after Break (index 3), so Left is present and Respawn (index
    // 5) is not. The first two cases lack player 2 altogether.
    const Case cases[] = {{"no record at all", 0, 9}, {"one record", 1, 9}, {"short lists", 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A log per case, so that a message from an earlier case cannot satisfy this one's check.
        // The store is shared, and each write replaces the whole set.
        Log caseLog{4096, false};
        const DefaultInputsValues asset = labelledAsset(c.players, c.entries);
        writeDefaultBindings(*store, &asset, &caseLog);
        // Every key is written, so the set counts as complete; what the asset lacks is empty.
        EXPECT_EQ(storedBindingCount(), 36);
        EXPECT_TRUE(caseLog.contains("KVR Creator : DefaultInputsValues lacks"));
        const std::string p2Respawn = readBinding(*store, 2, BindingDevice::Pad, BindingAction::Respawn);
        // Index 5 needs more than five entries. None of the three cases provides that for player
        // 2, so the expected text is empty in all of them.
        EXPECT_EQ(p2Respawn, c.players == 2 && c.entries > 5 ? "G2.5" : "");
        const std::string p1Left = readBinding(*store, 1, BindingDevice::Desktop, BindingAction::Left);
        EXPECT_EQ(p1Left, c.players >= 1 ? "D1.0" : "");
    }
}

TEST_F(BindingsStore, LoadingFillsDesktopEntriesUpToRespawnAndEveryGamepadEntry) {
    writeDefaultBindings(*store, nullptr);
    store->setString(bindingKey(2, BindingDevice::Desktop, BindingAction::Pause), "P");  // never loaded
    store->deleteKey(bindingKey(2, BindingDevice::Pad, BindingAction::Back));             // absent reads ""

    BindingLists record;
    // The placeholder shows which entries loading touches: one that still reads "old" was left
    // alone, while an empty text means that an empty or absent binding was loaded.
    record.Desktop.assign(9, "old");
    record.Gamepad.assign(9, "old");
    loadInputsValues(*store, 2, record);
    // Keyboard entries 0 to 5 are replaced, including the empty Other at index 4, and the last
    // three keep their placeholder. That is also why the "P" stored for Pause does not appear.
    const std::vector<std::string> desktop{"S", "F", "E", "D", "", "C", "old", "old", "old"};
    const std::vector<std::string> gamepad{"Joystick2Axis1",    "Joystick2Axis1", "Joystick2Axis6",
                                           "Joystick2Axis5",    "",               "Joystick2Button19",
                                           "Joystick2Button16", "",               "Joystick2Button9"};
    EXPECT_EQ(record.Desktop, desktop);
    EXPECT_EQ(record.Gamepad, gamepad);

    // A record made empty (as records start) is grown to nine entries first.
    BindingLists fresh;
    loadInputsValues(*store, 1, fresh);
    // The sizes are checked with a stopping assertion because the lines after it index into the
    // lists, up to entry 8 (Pause).
    ASSERT_EQ(fresh.Desktop.size(), 9u);
    ASSERT_EQ(fresh.Gamepad.size(), 9u);
    EXPECT_EQ(fresh.Desktop[0], "LeftArrow");
    EXPECT_EQ(fresh.Gamepad[8], "Joystick1Button9");
}

}  // namespace
}  // namespace tarmac::test
