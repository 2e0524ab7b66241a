// Restart and quit from the race pages: the scene loading operations of LoadAScene.
#include "frontend/load_a_scene.hpp"
#include "race_world.hpp"

namespace tarmac::test {
namespace {

// Scenes built in code: each holds one root named after it, and a LoadAScene on it.
class Scenes : public SceneSource {
public:
    // The order matters: a scene's position here is the number it is loaded by.
    std::vector<std::string> names;
    // Counts builds per scene name, which tells a reload apart from a scene that simply stayed.
    std::map<std::string, int, std::less<>> builds;
    explicit Scenes(std::vector<std::string> list) : names(std::move(list)) {}
    int sceneCount() const override { return static_cast<int>(names.size()); }
    std::string sceneName(int i) const override { return i >= 0 && i < sceneCount() ? names[static_cast<std::size_t>(i)] : ""; }
    int sceneIndex(std::string_view n) const override {
        for (int i = 0; i < sceneCount(); ++i)
            if (names[static_cast<std::size_t>(i)] == n) return i;
        return -1;
    }
    // Builds any name it is given and does not report failure, so sceneIndex is the one place that
    // tells known names from unknown ones.
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        ++builds[std::string(name)];
        auto root = std::make_unique<SceneObject>(std::string(name) + "_Root");
        root->add<LoadAScene>();
        roots.push_back(std::move(root));
        return true;
    }
};

class SceneLoading : public RaceWorld {
protected:
    // Borrowed: the engine owns the source after use(), so this pointer is valid only while the
    // engine keeps it.
    Scenes* scenes = nullptr;
    void use(std::vector<std::string> list, const std::string& first) {
        auto source = std::make_unique<Scenes>(std::move(list));
        scenes = source.get();
        engine.setSceneSource(std::move(source));
        ASSERT_TRUE(engine.loadSceneNow(first));
    }
    // Looks up the root of whichever scene is current. Call it again after a switch, since a
    // reference kept from before belongs to the old scene.
    LoadAScene& loader() { return *engine.scene().find(engine.scene().name() + "_Root")->get<LoadAScene>(); }
};

TEST_F(SceneLoading, ReloadRestartsTheSameTrack) {
    use({"Start", "Menu", "Track_01"}, "Track_01");
    Ref<SceneObject> before = engine.scene().find("Track_01_Root");
    loader().ReloadAScene();
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
    EXPECT_FALSE(before) << "a fresh copy of the scene";
    // One build comes from use() and the second from the reload.
    EXPECT_EQ(scenes->builds["Track_01"], 2);
}

TEST_F(SceneLoading, QuitShowsTheLoadingPageThenLoadsTheMenu) {
    use({"Start", "Menu", "Track_01"}, "Track_01");
    auto canvas = std::make_unique<SceneObject>("Canvas_MainMenu");
    auto& menu = canvas->add<Menu_Manager>();
    // Twelve pages give indices 0 to 11, so that page 10, requested below, exists.
    for (int n = 0; n < 12; ++n) menu.List_GroupCanvas.emplace_back(&canvas->addChild("Page").add<ui::CanvasGroup>());
    engine.scene().adopt(std::move(canvas));
    loader().KVR_LoadMenuScene(10);
    // The page changes inside the call, before any frame runs, while the scene itself is replaced
    // later.
    EXPECT_EQ(menu.CurrentPage, 10);
    EXPECT_EQ(engine.scene().name(), "Track_01") << "the switch waits for the end of the frame";
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
}

// The list has no Menu entry, so the load falls back to index 0, which is Start here.
TEST_F(SceneLoading, QuitWithoutAMenuSceneGoesBackToTheFirstScene) {
    use({"Start", "Track_01"}, "Track_01");
    loader().KVR_LoadMenuScene(10);  // no page manager either: only the load happens
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Start");
    EXPECT_TRUE(engine.log().contains("There is no \"Menu\" scene"));
}

// Number 2 is Track_01, counting from zero. The check after the first frame pins the delay, since
// a load by name is already done by then.
TEST_F(SceneLoading, ByNumberLoadsTwoFramesAfterTheCall) {
    use({"Start", "Menu", "Track_01"}, "Start");
    loader().LoadASceneWithThisNumber(2);
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Start");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
}

TEST_F(SceneLoading, ByNameLoadsAndAnUnknownNameChangesNothing) {
    use({"Start", "Menu", "Track_01"}, "Menu");
    // An unknown name must leave the current scene and its loader usable, because the next call
    // goes through that same scene.
    loader().KVR_LoadAScene("Nowhere");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
    loader().KVR_LoadAScene("Track_01");
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track_01");
}

}  // namespace
}  // namespace tarmac::test
