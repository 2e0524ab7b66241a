// Restart and quit from the race pages: the scene loading operations of LoadAScene.
#include "frontend/load_a_scene.hpp"

#include <functional>

#include "race_world.hpp"
#include "support/named_scenes.hpp"

namespace tarmac::test {
namespace {

// Scenes built in code: each holds one root named after it, and a LoadAScene on it.
std::unique_ptr<NamedScenes> scenesWithLoaders(std::vector<std::string> list) {
    return std::make_unique<NamedScenes>(std::move(list),
                                         [](std::string_view, SceneObject& root) { root.add<LoadAScene>(); });
}

// Fixture for tests that switch scenes in a running engine. The engine owns the scene source;
// scenes only borrows it, so that tests can read how often each scene was built.
class SceneLoading : public RaceWorld {
protected:
    NamedScenes* scenes = nullptr;
    // The raw pointer is taken before the move, as source is null afterwards. A further call in
    // the same test installs a new source, and scenes then points to that one.
    void use(std::vector<std::string> list, const std::string& first) {
        auto source = scenesWithLoaders(std::move(list));
        scenes = source.get();
        engine.setSceneSource(std::move(source));
        ASSERT_TRUE(engine.loadSceneNow(first));
    }
    // Looks the loader up in the current scene on each call, by a root name such as Track_01_Root.
    // A reference kept across a switch would point into a scene that is gone, so call this again
    // after a load.
    LoadAScene& loader() { return *engine.scene().find(engine.scene().name() + "_Root")->get<LoadAScene>(); }
};

TEST_F(SceneLoading, ReloadRestartsTheSameTrack) {
    use({"Start", "Menu", "Track_01"}, "Track_01");
    // A Ref tests false once its object is destroyed, which tells a rebuilt scene from an old one
    // of the same name.
    Ref<SceneObject> before = engine.scene().find("Track_01_Root");
    loader().ReloadAScene();
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
    EXPECT_FALSE(before) << "a fresh copy of the scene";
    EXPECT_EQ(scenes->builds["Track_01"], 2);
}

TEST_F(SceneLoading, QuitShowsTheLoadingPageThenLoadsTheMenu) {
    use({"Start", "Menu", "Track_01"}, "Track_01");
    auto canvas = std::make_unique<SceneObject>("Canvas_MainMenu");
    auto& menu = canvas->add<Menu_Manager>();
    // Twelve pages make index 10, asked for below, a valid one.
    for (int n = 0; n < 12; ++n) menu.List_GroupCanvas.emplace_back(&canvas->addChild("Page").add<ui::CanvasGroup>());
    engine.scene().adopt(std::move(canvas));
    loader().KVR_LoadMenuScene(10);
    EXPECT_EQ(menu.CurrentPage, 10);
    EXPECT_EQ(engine.scene().name(), "Track_01") << "the switch waits for the end of the frame";
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
}

TEST_F(SceneLoading, QuitWithoutAMenuSceneGoesBackToTheFirstScene) {
    use({"Start", "Track_01"}, "Track_01");
    loader().KVR_LoadMenuScene(10);  // no page manager either: only the load happens
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Start");
    EXPECT_TRUE(engine.log().contains("There is no \"Menu\" scene"));
}

TEST_F(SceneLoading, ByNumberLoadsTwoFramesAfterTheCall) {
    use({"Start", "Menu", "Track_01"}, "Start");
    // Numbers count from zero in list order, so 2 is Track_01.
    loader().LoadASceneWithThisNumber(2);
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Start");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
}

TEST_F(SceneLoading, ByNameLoadsAndAnUnknownNameChangesNothing) {
    use({"Start", "Menu", "Track_01"}, "Menu");
    loader().KVR_LoadAScene("Nowhere");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
    loader().KVR_LoadAScene("Track_01");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
}

TEST_F(SceneLoading, ASecondLoadWhileOneIsUnderWayIsIgnored) {
    using Request = std::function<void(LoadAScene&)>;
    struct Case {
        const char* what;
        Request first;
        // 0 puts both requests in one frame; 1 puts the second inside the two-frame wait of a load
        // by number.
        int framesBetween;
        Request second;
        std::string endsIn;
        int trackBuilds;  // Track_01 is built once to start with
    };
    const Request toMenu = [](LoadAScene& l) { l.KVR_LoadAScene("Menu"); };
    const Request toStart = [](LoadAScene& l) { l.KVR_LoadAScene("Start"); };
    const Request restart = [](LoadAScene& l) { l.ReloadAScene(); };
    const Case cases[] = {
        {"two names in one frame", toMenu, 0, toStart, "Menu", 1},
        {"two restarts (a double click)", restart, 0, restart, "Track_01", 2},
        {"a name during the wait of a load by number", [](LoadAScene& l) { l.LoadASceneWithThisNumber(0); }, 1, toMenu,
         "Start", 1},
        {"a restart after quitting to the menu", [](LoadAScene& l) { l.KVR_LoadMenuScene(10); }, 0, restart, "Menu", 1},
        {"a load that cannot happen blocks nothing", [](LoadAScene& l) { l.KVR_LoadAScene("Nowhere"); }, 0, toStart,
         "Start", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use({"Start", "Menu", "Track_01"}, "Track_01");
        // The baseline is the one starting build, so a single restart gives 2 and a second one
        // that got through would give 3.
        scenes->builds.clear();
        scenes->builds["Track_01"] = 1;
        c.first(loader());
        engine.runFrames(c.framesBetween);
        c.second(loader());
        // Four frames outlast the two-frame load by number, so a second load that was merely
        // delayed would show.
        engine.runFrames(4);
        EXPECT_EQ(engine.scene().name(), c.endsIn);
        EXPECT_EQ(scenes->builds["Track_01"], c.trackBuilds);
        // The name check alone would miss a scene that was loaded and then replaced; the counts
        // catch it.
        EXPECT_EQ(scenes->builds["Start"] + scenes->builds["Menu"], c.endsIn == "Track_01" ? 0 : 1);
    }
}

TEST_F(SceneLoading, TheSceneThatALoadBringsCanLoadAgain) {
    use({"Start", "Menu", "Track_01"}, "Track_01");
    // The block on further loads must end with the switch, even when the new scene has the same
    // name as the old one.
    loader().ReloadAScene();
    engine.frame();
    loader().KVR_LoadAScene("Menu");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
}

}  // namespace
}  // namespace tarmac::test
