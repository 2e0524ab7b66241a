// The start page: it waits its time, tells the menu that the game was just started and loads
// build index 1; its development switch wipes the settings store first.
#include "frontend/init_page.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/core/scene_source.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

// "Start" (with the start page) and "Menu"; each scene is one root named after it.
class TwoScenes : public SceneSource {
public:
    float wait = 2;
    bool wipe = false;
    std::map<std::string, int, std::less<>> builds;
    int sceneCount() const override { return 2; }
    std::string sceneName(int i) const override { return i == 0 ? "Start" : i == 1 ? "Menu" : ""; }
    int sceneIndex(std::string_view n) const override { return n == "Start" ? 0 : n == "Menu" ? 1 : -1; }
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        ++builds[std::string(name)];
        auto root = std::make_unique<SceneObject>(std::string(name) + "_Root");
        if (name == "Start") {
            auto& page = root->add<InitPage>();
            page.WaitDuration = wait;
            page.ForceSettingsInitialization = wipe;
        }
        roots.push_back(std::move(root));
        return true;
    }
};

class InitPageTest : public ::testing::Test, public World {
protected:
    InitPageTest() : World(WorldOptions{.step = 0.1, .physics = false, .audio = false, .ui = false}) {
        auto owned = std::make_unique<TwoScenes>();
        source = owned.get();
        engine.setSceneSource(std::move(owned));
        store().setInt(keys::WeAreOnTrack, 1);
        store().setString(keys::BindingsSentinel, "LeftArrow");
    }
    void startThePage() { ASSERT_TRUE(engine.loadSceneNow("Start")); }
    TwoScenes* source = nullptr;
};

TEST_F(InitPageTest, StaysItsTimeThenLoadsTheMenuAsJustStarted) {
    for (const float wait : {2.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(wait);
        store().setInt(keys::WeAreOnTrack, 1);
        source->wait = wait;
        startThePage();
        // The wait counts from the page's first frame, which the engine then finishes.
        frames(framesIn(wait));
        EXPECT_EQ(scene().name(), "Start");
        EXPECT_EQ(store().getInt(keys::WeAreOnTrack), 1) << "not before the wait is over";
        frames(2);
        EXPECT_EQ(scene().name(), "Menu");
        EXPECT_EQ(scene().buildIndex(), InitPage::kMenuBuildIndex);
        EXPECT_EQ(store().getInt(keys::WeAreOnTrack), 0);
    }
    EXPECT_EQ(store().getString(keys::BindingsSentinel), "LeftArrow") << "the store is kept unless asked";
}

TEST_F(InitPageTest, TheDevelopmentSwitchWipesTheStoreAtOnce) {
    source->wipe = true;
    startThePage();
    frames(1);
    EXPECT_FALSE(store().hasKey(keys::BindingsSentinel));
    EXPECT_FALSE(store().hasKey(keys::WeAreOnTrack));
    seconds(2);
    EXPECT_EQ(scene().name(), "Menu");
    EXPECT_TRUE(store().hasKey(keys::WeAreOnTrack)) << "written again after the wipe";
}

}  // namespace
}  // namespace tarmac::test
