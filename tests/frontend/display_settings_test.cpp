// The display choices: what the settings page stores when the player changes them, and what
// the game applies of them at the next start.
#include "frontend/display_settings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "frontend/quality_selector.hpp"
#include "platform/render/display.hpp"
#include "platform/settings/settings_store.hpp"
#include "platform/ui/toggle.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

using render::Resolution;

class StoredDisplay : public ::testing::Test, public World {
protected:
    StoredDisplay() : World({.store = StoreIn::TempDir, .physics = false, .audio = false}) {}

    // The engine takes ownership and the returned reference is for the test to inspect. Each call
    // installs a new display with the given size and mode, so nothing set on an earlier one
    // carries over.
    render::NullDisplay& useDisplay(Resolution current, bool fullScreen = false) {
        return static_cast<render::NullDisplay&>(engine.provide<render::Display>(
            std::make_unique<render::NullDisplay>(render::NullDisplay().resolutions(), current, fullScreen)));
    }
    std::optional<int> stored(std::string_view key) const {
        // A missing key gives nullopt, which keeps "never stored" apart from a stored 0, a real
        // value for both the quality level and the windowed mode.
        if (!store().hasKey(key)) return std::nullopt;
        return store().getInt(key);
    }
};

TEST_F(StoredDisplay, EachChoiceOnTheSettingsPageIsKept) {
    render::NullDisplay& display = useDisplay({1280, 720});
    SceneObject& page = scene().create("Page5");
    auto& selector = page.add<QualitySelector>();
    auto& fullScreen = scene().create("Toggle_FullScreen").add<ui::Toggle>();
    selector.tgl_FullScreen = &fullScreen;
    engine.frame();
    EXPECT_FALSE(stored(keys::DisplayQualityLevel)) << "nothing is stored before a choice";

    selector.ChooseQualitySettings(0);
    EXPECT_EQ(stored(keys::DisplayQualityLevel), 0);
    EXPECT_FALSE(stored(keys::DisplayWidth)) << "a quality change does not store a size";

    // Stepping moves only the selector's candidate; ValidateResolution is what applies it to the
    // display and stores it, so the order of these calls matters.
    selector.ChooseResolution(1);
    EXPECT_FALSE(stored(keys::DisplayWidth)) << "stepping is not choosing";
    selector.ValidateResolution();
    EXPECT_EQ(stored(keys::DisplayWidth), display.currentResolution().width);
    EXPECT_EQ(stored(keys::DisplayHeight), display.currentResolution().height);
    EXPECT_NE(display.currentResolution(), (Resolution{1280, 720}));
    // The display began windowed, so the stored 1 and the switch being on both come from the
    // validation.
    EXPECT_EQ(stored(keys::DisplayFullScreen), 1);
    EXPECT_TRUE(fullScreen.isOn) << "the switch shows the full screen a validation gives";

    selector.SetFullScreen(false);
    EXPECT_EQ(stored(keys::DisplayFullScreen), 0);
    EXPECT_FALSE(display.fullScreen());
}

TEST_F(StoredDisplay, AtStartTheStoredChoicesAreAppliedAndUnusableOnesSkipped) {
    // The optionals are what the store holds beforehand, empty meaning no key. The fields from
    // quality_ on are the display's expected state, and `logged` tells whether a message is
    // expected.
    struct Case {
        const char* name;
        std::optional<int> quality, width, height, fullScreen;
        bool applySize;
        int quality_;
        Resolution size;
        bool full;
        bool logged;
    };
    // Size and full screen are judged separately: 100 by 50 is refused and logged, yet the stored
    // full screen still applies. A width without a height is ignored silently. With applySize
    // false neither size nor mode changes, but the quality does. Quality 9 ends at 2, the level a
    // fresh store also shows.
    const Case cases[] = {
        {"fresh store", {}, {}, {}, {}, true, 2, {1280, 720}, false, false},
        {"everything", 1, 1600, 900, 1, true, 1, {1600, 900}, true, false},
        {"windowed size", 0, 1024, 768, 0, true, 0, {1024, 768}, false, false},
        {"headless keeps its size", 0, 1600, 900, 1, false, 0, {1280, 720}, false, false},
        {"a size too small", {}, 100, 50, 1, true, 2, {1280, 720}, true, true},
        {"only one side", {}, 1600, {}, {}, true, 2, {1280, 720}, false, false},
        {"quality out of range is clamped", 9, {}, {}, {}, true, 2, {1280, 720}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so it is emptied first; otherwise a width left by one case
        // would complete the lone side of another.
        store().deleteAll();
        const auto put = [&](std::string_view key, std::optional<int> v) {
            if (v) store().setInt(key, *v);
        };
        put(keys::DisplayQualityLevel, c.quality);
        put(keys::DisplayWidth, c.width);
        put(keys::DisplayHeight, c.height);
        put(keys::DisplayFullScreen, c.fullScreen);
        render::NullDisplay& display = useDisplay({1280, 720});
        // The log keeps growing over the cases, so only lines added by this call count.
        const auto linesBefore = engine.log().lines().size();
        applyStoredDisplaySettings(store(), display, engine.log(), c.applySize);
        EXPECT_EQ(display.qualityLevel(), c.quality_);
        EXPECT_EQ(display.currentResolution(), c.size);
        EXPECT_EQ(display.fullScreen(), c.full);
        EXPECT_EQ(engine.log().lines().size() > linesBefore, c.logged);
    }
}

}  // namespace
}  // namespace tarmac::test
