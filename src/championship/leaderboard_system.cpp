/*
 * Takes a player's name, stores it with the run's time under the track's settings key, and turns
 * such a stored list into table columns. The wheel buttons and the keyboard both end in
 * appendLetter, which applies the length limit and keeps commas out of the comma-separated record.
 * Validate sets validated_, which blocks a second record and also stops keyboard entry.
 * UpdateLeaderboard works from the stored text alone, so a new run shows up only when it is called
 * after Validate.
 */
#include "championship/leaderboard_system.hpp"

#include <cctype>

#include <fmt/format.h>

#include "championship/leaderboard_text.hpp"
#include "championship/leaderboard_time.hpp"
#include "championship/shown_track.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/standalone_input_module.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/utf8.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

namespace {

// Serves both as the placeholder in an empty name field and as the name stored when nothing was
// typed.
constexpr std::string_view kNoName = "-";

// a mod n in 0 .. n - 1, for negative a too.
int wrap(int a, int n) {
    // The remainder takes the sign of a in C++: with n = 26, -1 % 26 is -1, and adding 26 gives
    // 25. n must not be zero, so callers rule out an empty wheel first.
    const int r = a % n;
    return r < 0 ? r + n : r;
}

// Each row ends in its own line break, which keeps the separately built columns level with one
// another.
std::string colourRow(std::string_view value) { return fmt::format("<color=#FFFFFFFF>{}\n</color>", value); }

}  // namespace

void LeaderboardSystem::describe(FieldList<LeaderboardSystem>& f) {
    f.field<&LeaderboardSystem::eventSystem>("eventSystem");
    f.field<&LeaderboardSystem::standaloneInputModule>("standaloneInputModule");
    f.field<&LeaderboardSystem::MaxLetter>("MaxLetter");
    f.field<&LeaderboardSystem::arrChara>("arrChara");
    f.field<&LeaderboardSystem::txt_Center>("txt_Center");
    f.field<&LeaderboardSystem::txt_PlayerName>("txt_PlayerName");
    f.field<&LeaderboardSystem::OffsetLetter>("OffsetLetter");
    f.field<&LeaderboardSystem::cmpt>("cmpt");
    f.field<&LeaderboardSystem::StartChara>("StartChara");
    f.field<&LeaderboardSystem::txt_Leaderboard_Score>("txt_Leaderboard_Score");
    f.field<&LeaderboardSystem::obj_PauseButton>("obj_PauseButton");
    f.field<&LeaderboardSystem::obj_PanelLeaderboard>("obj_PanelLeaderboard");
    f.field<&LeaderboardSystem::txt_OnLeaderboard_LCD_Name>("txt_OnLeaderboard_LCD_Name");
    f.field<&LeaderboardSystem::txt_OnLeaderboard_Name>("txt_OnLeaderboard_Name");
    f.field<&LeaderboardSystem::txt_OnLeaderboard_Position>("txt_OnLeaderboard_Position");
    f.field<&LeaderboardSystem::txt_OnLeaderboard_Score>("txt_OnLeaderboard_Score");
    f.field<&LeaderboardSystem::txt_OnLeaderboard_Loop>("txt_OnLeaderboard_Loop");
    f.field<&LeaderboardSystem::MaxScoreDisplay>("MaxScoreDisplay");
}

void LeaderboardSystem::describeMethods(MethodList<LeaderboardSystem>& m) {
    m.method<&LeaderboardSystem::InitPlayerScore>("InitPlayerScore");
    m.method<&LeaderboardSystem::Display_Next_Letter>("Display_Next_Letter");
    m.method<&LeaderboardSystem::Display_Last_Letter>("Display_Last_Letter");
    m.method<&LeaderboardSystem::Display_Letter>("Display_Letter");
    m.method<&LeaderboardSystem::AddLetter>("AddLetter");
    m.method<&LeaderboardSystem::SupprLetter>("SupprLetter");
    m.method<&LeaderboardSystem::Validate>("Validate");
    m.method<&LeaderboardSystem::UpdateLeaderboard>("UpdateLeaderboard");
}

void LeaderboardSystem::Start() {
    SceneObject* events = scene().find("EventSystem").get();
    eventSystem = events ? events->get<ui::EventSystem>() : nullptr;
    standaloneInputModule = events ? events->get<ui::StandaloneInputModule>() : nullptr;
    if (!eventSystem) log().info("Info : An EventSystem is needed");

    const int n = wheelSize();
    // An empty wheel with a negative StartChara gives -1 here, which does no harm because
    // Display_Letter returns before using it. A StartChara past the end is folded back by wrap
    // when the cells are drawn.
    cmpt = StartChara < 0 ? n - 1 : StartChara;
    Display_Letter();

    if (txt_PlayerName) {
        const auto* store = engine().service<SettingsStore>();
        // The name from the last validated run is offered again, so a returning player can
        // validate without typing.
        txt_PlayerName->text = store && store->hasKey(keys::LastTimeTrialPlayer)
                                   ? store->getString(keys::LastTimeTrialPlayer)
                                   : std::string(kNoName);
    }
}

// Guards the button handlers, which would otherwise divide by zero in wrap. Display_Letter and
// currentLetter test the size themselves, without a warning.
bool LeaderboardSystem::checkWheel() {
    if (wheelSize() > 0) return true;
    if (!reported_.emptyWheel) log().warning("KVR Creator : " + object().name() + " has no letters in arrChara");
    reported_.emptyWheel = true;
    return false;
}

void LeaderboardSystem::InitPlayerScore() {
    // The integer argument carries milliseconds, whereas F_Timer passes seconds as a float; the
    // cast therefore matters.
    if (txt_Leaderboard_Score) txt_Leaderboard_Score->text = leaderboardTimeText(static_cast<long long>(PlayerScore()));
}

std::string LeaderboardSystem::F_Timer(float value) const { return leaderboardTimeText(value); }

void LeaderboardSystem::Display_Next_Letter() {
    if (!checkWheel()) return;
    cmpt = wrap(cmpt + 1, wheelSize());
    Display_Letter();
}

void LeaderboardSystem::Display_Last_Letter() {
    if (!checkWheel()) return;
    // Stepping back from rotation 0 lands on the last entry, so the wheel has no end in either
    // direction.
    cmpt = cmpt - 1 < 0 ? wheelSize() - 1 : cmpt - 1;
    Display_Letter();
}

void LeaderboardSystem::Display_Letter() {
    const int n = wheelSize();
    if (n == 0) return;
    // With 26 entries and cmpt at 24, cells 0 to 3 show entries 24, 25, 0 and 1. A wheel with
    // fewer entries than cells repeats itself.
    for (std::size_t i = 0; i < txt_Center.size(); ++i)
        if (ui::Text* cell = txt_Center[i].get())
            cell->text = arrChara[static_cast<std::size_t>(wrap(static_cast<int>(i) + cmpt, n))];
}

std::string LeaderboardSystem::currentLetter() const {
    const int n = wheelSize();
    if (n == 0) return {};
    // This is Display_Letter's formula with OffsetLetter as the cell. The two must change
    // together, or the letter typed would differ from the one shown. With 26 entries, offset 4 and
    // cmpt 24 give entry 2.
    return arrChara[static_cast<std::size_t>(wrap(OffsetLetter + cmpt, n))];
}

void LeaderboardSystem::AddLetter() {
    if (!checkWheel()) return;
    appendLetter(currentLetter());
}

void LeaderboardSystem::appendLetter(const std::string& letter) {
    if (!txt_PlayerName) return;
    std::string& name = txt_PlayerName->text;
    // The length is counted in characters, not bytes, so an accented letter uses up one place like
    // any other.
    if (static_cast<long long>(ui::utf8Length(name)) >= MaxLetter) return;
    // A comma would split the stored record: such a wheel entry types nothing.
    if (letter.find(',') != std::string::npos) {
        if (!reported_.commaInWheel)
            log().warning("KVR Creator : " + object().name() + " has a comma in arrChara; it cannot be typed");
        reported_.commaInWheel = true;
        return;
    }
    // The first letter replaces the placeholder instead of following it: "-" and then "A" gives
    // "A".
    if (name == kNoName) name.clear();
    name += letter.empty() ? std::string(" ") : letter;
}

std::optional<std::string> LeaderboardSystem::wheelEntryFor(char32_t typed) const {
    std::string exact, upper;
    ui::appendUtf8(exact, typed);
    // Only ASCII goes through std::toupper, whose behaviour is undefined for values outside the
    // unsigned char range. Other characters must match a wheel entry exactly.
    ui::appendUtf8(upper, typed < 128 ? static_cast<char32_t>(std::toupper(static_cast<int>(typed))) : typed);
    // A typed space stands for the wheel's space, the empty entry, as on the wheel.
    if (typed == U' ') exact.clear();
    // The exact pass runs over the whole wheel before capitals are tried, so on a wheel holding
    // both "A" and "a" a typed "a" stays lower case wherever the two stand.
    for (const std::string& entry : arrChara)
        if (entry == exact) return entry;
    // For a typed space, upper still holds " ", so a wheel that spells its space out is matched
    // here.
    for (const std::string& entry : arrChara)
        if (entry == upper) return entry;
    return std::nullopt;
}

void LeaderboardSystem::Update() {
    // The keyboard types on the name entry as the wheel does, while the name field shows:
    // characters of the wheel only (lower case finds the wheel's capitals), Backspace deletes.
    if (validated_ || !txt_PlayerName || !txt_PlayerName->object().activeInHierarchy()) return;
    auto* input = engine().service<Input>();
    if (!input) return;
    // The request is made once and remembered, so that OnDisable withdraws text input only if this
    // component asked for it.
    if (!textInputAsked_) {
        input->setTextInputActive(true);
        textInputAsked_ = true;
    }
    const std::string_view typed = input->typedText();
    // The loop has no step of its own: decodeUtf8 moves at past the character it reads. Characters
    // without a wheel entry are dropped.
    for (std::size_t at = 0; at < typed.size();)
        if (const auto entry = wheelEntryFor(ui::decodeUtf8(typed, at))) appendLetter(*entry);
    // Backspace is handled after the typed text, so when both arrive in one frame it removes the
    // newest letter.
    if (input->wentDown(KeyCode::Backspace)) SupprLetter();
}

void LeaderboardSystem::OnDisable() {
    if (!textInputAsked_) return;
    if (auto* input = engine().service<Input>()) input->setTextInputActive(false);
    textInputAsked_ = false;
}

void LeaderboardSystem::SupprLetter() {
    if (!txt_PlayerName) return;
    std::string& name = txt_PlayerName->text;
    // Deleting the last character brings the placeholder back, so "AB" goes to "A" and then to
    // "-", and the field is not left empty.
    if (ui::utf8Length(name) > 1) ui::popBackUtf8(name);
    else name = kNoName;
}

void LeaderboardSystem::Validate() {
    auto* store = engine().service<SettingsStore>();
    // One run, one record: a second press of Validate (the button keeps the focus) stores
    // nothing more.
    if (!store || validated_) return;
    // The flag is set only once a store is known to exist; a press without one leaves the run open
    // for another try.
    validated_ = true;
    const std::string key = keys::trackLeaderboard(scene().name());
    const std::string name = PlayerName();
    std::string value = store->getString(key);
    // A damaged text that lost its last comma still keeps every character; the separator
    // keeps the new record apart from its broken tail.
    if (!value.empty() && value.back() != ',') value += ',';
    // Records are appended in the order they are made; ranking happens on reading, in
    // UpdateLeaderboard.
    value += leaderboardRecord(name, PlayerScore());
    store->setString(key, value);
    // Start reads this key to fill in the name field next time.
    store->setString(keys::LastTimeTrialPlayer, name);
}

void LeaderboardSystem::UpdateLeaderboard() {
    // The menu's choice comes first. The scene's own name is used only where no ScrollMenu_Manager
    // exists, so a menu without a shown track leaves the page unchanged.
    auto track = shownMenuTrack(scene());
    // A race scene has no menu: its own leaderboard is the one that was just written to.
    if (!track && !scene().find("ScrollMenu_Manager") && !scene().name().empty())
        track = ShownTrack{scene().name(), scene().name()};
    const auto* store = engine().service<SettingsStore>();
    if (!track || !store) return;
    const std::string key = keys::trackLeaderboard(track->sceneName);
    LeaderboardRead read = readLeaderboard(store->getString(key));
    // Damage is only reported: the readable records are still shown, and the stored text is not
    // rewritten.
    if (read.damaged())
        log().warning(fmt::format("Leaderboard {} is damaged: {} unreadable fields skipped, {} records kept", key,
                                  read.skippedFields, read.entries.size()));
    sortScores(read.entries);

    if (txt_OnLeaderboard_LCD_Name) txt_OnLeaderboard_LCD_Name->text = track->tableName;
    std::string positions, names, scores, loops;
    int rank = 1;
    for (const PlayerScoreCompare& entry : read.entries) {
        // Ranks start at 1, so a limit of 50 shows ranks 1 to 50, and a limit of 0 leaves the
        // columns empty.
        if (rank > MaxScoreDisplay) break;
        positions += colourRow(std::to_string(rank));
        names += colourRow(entry.name);
        // The time field is a decimal number of milliseconds (the reader checked it).
        scores += colourRow(leaderboardTimeText(std::stoll(entry.score)));
        loops += colourRow(entry._loop);
        ++rank;
    }
    // The texts are replaced even when no record was read, which clears the rows of the track
    // shown before.
    if (txt_OnLeaderboard_Position) txt_OnLeaderboard_Position->text = positions;
    if (txt_OnLeaderboard_Name) txt_OnLeaderboard_Name->text = names;
    if (txt_OnLeaderboard_Score) txt_OnLeaderboard_Score->text = scores;
    if (txt_OnLeaderboard_Loop) txt_OnLeaderboard_Loop->text = loops;
}

std::string LeaderboardSystem::PlayerName() const {
    return txt_PlayerName ? txt_PlayerName->text : std::string(kNoName);
}

int LeaderboardSystem::PlayerScore() const {
    const auto* store = engine().service<SettingsStore>();
    return store ? store->getInt(keys::CurrentScore) : 0;
}

}  // namespace tarmac
