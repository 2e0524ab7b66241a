// The content folder wired into an engine: scenes by name and by build index switch at the end
// of the frame, survivors stay, asynchronous loads wait for activation, generators make scenes.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

// An engine gets the fixture content through installData, and its load calls are then checked by
// scene name, by the objects found and by log lines. The fixture adds its components, assets and
// generator before a test loads its first scene. loadScene and loadSceneAsync take effect in
// engine.frame(), while loadSceneNow switches within the call. Ref handles tell whether an object
// outlived a switch. Two tests set up a second engine to vary what is installed, and the last one
// checks the choice of the content folder without an engine.
class DataSceneLoading : public ::testing::Test {
protected:
    DataSceneLoading() : data(installData(engine, DataOptions{.contentDir = fixturesDir()})) {
        registerTestComponents(data.components);
        addTestAssets(data.assets);
        // "Track" is made from tracks/loop.json: {"pieces": n} gives n objects Piece_0...
        data.generators.addGenerator("test-track", [](const std::filesystem::path& source, Log& log) -> std::optional<nlohmann::json> {
            auto track = readJsonFile(source, source.filename().string(), log);
            // Without a readable source there is no scene document, which an empty optional
            // reports to the caller.
            if (!track) return std::nullopt;
            nlohmann::json objects = nlohmann::json::array();
            // Pieces stand 10 apart along x, so three of them lie at 0, 10 and 20.
            for (int i = 0; i < (*track)["pieces"].get<int>(); ++i)
                objects.push_back({{"name", "Piece_" + std::to_string(i)}, {"position", {i * 10, 0, 0}}});
            // The result has the same shape as a scene file, a list under "objects".
            return nlohmann::json{{"objects", objects}};
        });
    }
    std::string current() { return engine.scene().name(); }

    // The engine must be declared before `data`: members are initialized in the order of
    // declaration, and installData needs a finished engine.
    Engine engine{EngineOptions{.logToStderr = false}};
    DataServices data;
};

TEST_F(DataSceneLoading, ServicesAndSceneListAreInstalled) {
    // The addresses are compared because the tests add to `data` after installing, and the engine
    // has to see those additions.
    EXPECT_EQ(engine.service<ComponentRegistry>(), &data.components);
    EXPECT_EQ(engine.service<AssetLibrary>(), &data.assets);
    EXPECT_EQ(engine.service<TemplateLibrary>(), &data.templates);
    EXPECT_EQ(engine.service<SceneGenerators>(), &data.generators);
    ASSERT_EQ(engine.sceneSource(), &data.scenes);
    EXPECT_EQ(data.scenes.sceneCount(), 5);
    EXPECT_EQ(data.scenes.sceneName(0), "Start");
    EXPECT_EQ(data.scenes.sceneName(1), "Menu");
    EXPECT_EQ(data.scenes.sceneIndex("Garage"), 2);
    EXPECT_EQ(data.scenes.sceneIndex("Nowhere"), -1);
    // The list has five scenes, 0 to 4, so 5 is the first index past the end. An index out of
    // range gives an empty name, not a failure.
    EXPECT_EQ(data.scenes.sceneName(5), "");
    EXPECT_EQ(data.scenes.sceneName(-1), "");
    EXPECT_TRUE(data.templates.contains("Car"));
    EXPECT_TRUE(errorLines(engine.log()).empty()) << errorLines(engine.log()).front();
}

TEST_F(DataSceneLoading, LoadByNameAndIndexSwitchesAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    EXPECT_EQ(current(), "Start");
    EXPECT_EQ(engine.scene().buildIndex(), 0);
    // A Ref turns false once its object is destroyed, so it can be tested after the switch, when a
    // plain pointer would dangle.
    Ref<SceneObject> startPage = engine.scene().find("Start_Page");
    ASSERT_TRUE(startPage);

    // A true result means only that the request was taken; the switch comes with the next frame().
    ASSERT_TRUE(engine.loadScene("Menu"));
    EXPECT_EQ(current(), "Start") << "nothing changes before the frame ends";
    EXPECT_TRUE(startPage);
    engine.frame();
    EXPECT_EQ(current(), "Menu");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_FALSE(startPage) << "objects of the old scene are gone";
    Ref<SceneObject> canvas = engine.scene().find("Canvas_MainMenu");
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->isTemplate());
    // The reference has to lead to the Counter in the running scene.
    EXPECT_EQ(canvas->get<Gauge>()->counter.get(), engine.scene().findComponent<Counter>(true));

    ASSERT_TRUE(engine.loadScene(2));
    engine.frame();
    EXPECT_EQ(current(), "Garage");
    EXPECT_TRUE(engine.scene().find("Car_1/Body/Wheel_FL"));
    EXPECT_FALSE(canvas);
    EXPECT_TRUE(errorLines(engine.log()).empty()) << errorLines(engine.log()).front();
}

TEST_F(DataSceneLoading, ObjectsMarkedToSurviveStay) {
    ASSERT_TRUE(engine.loadSceneNow("Garage"));
    Ref<SceneObject> keeper = engine.scene().find("Car_1");
    // Spectator is left unmarked for contrast, to show that the switch does destroy the other
    // objects.
    Ref<SceneObject> dropped = engine.scene().find("Spectator");
    ASSERT_TRUE(keeper && dropped);
    keeper->dontDestroyOnLoad();
    ASSERT_TRUE(engine.loadScene("Start"));
    engine.frame();
    EXPECT_EQ(current(), "Start");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(dropped);
    // The same address shows that the car was carried over into the new scene and not built again.
    EXPECT_EQ(engine.scene().find("Car_1").get(), keeper.get());
    EXPECT_TRUE(engine.scene().find("Start_Page"));
}

TEST_F(DataSceneLoading, AsyncLoadWaitsForActivationAndReportsItsSteps) {
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    auto load = engine.loadSceneAsync("Garage");
    ASSERT_NE(load, nullptr);
    // This has to be set before the first frame, as a load that is not held back finishes within
    // one frame, like the one by index below.
    load->allowSceneActivation = false;
    // Held back, the scene is built a step a frame: its document, then its objects.
    for (float expected : {0.0f, 0.45f, 0.9f, 0.9f}) {
        // The first frame reports 0, the second 0.45 with the document read, the third 0.9 with
        // the objects built. The fourth stays at 0.9, because only the activation is left.
        engine.frame();
        EXPECT_FLOAT_EQ(load->progress, expected);
        EXPECT_FALSE(load->isDone);
        EXPECT_EQ(current(), "Start");
    }
    load->allowSceneActivation = true;
    // All the building is done by now, so one frame is enough for the switch.
    engine.frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(current(), "Garage");

    auto byIndex = engine.loadSceneAsync(1);
    ASSERT_NE(byIndex, nullptr);
    engine.frame();
    EXPECT_TRUE(byIndex->isDone);
    EXPECT_EQ(current(), "Menu");
}

TEST_F(DataSceneLoading, GeneratedScene) {
    ASSERT_TRUE(engine.loadSceneNow("Track"));
    EXPECT_EQ(current(), "Track");
    EXPECT_EQ(engine.scene().roots().size(), 3u);
    Ref<SceneObject> last = engine.scene().find("Piece_2");
    ASSERT_TRUE(last);
    // Piece_2 has i = 2, which puts it at x = 20.
    EXPECT_EQ(last->transform().position(), Vec3(20, 0, 0));
}

TEST_F(DataSceneLoading, SceneWithoutItsGeneratorStaysUnloaded) {
    Engine other{EngineOptions{.logToStderr = false}};
    // The returned services are dropped and no generator is added. Start loads all the same, so a
    // missing generator matters only to the scene that needs it.
    installData(other, DataOptions{.contentDir = fixturesDir()});
    ASSERT_TRUE(other.loadSceneNow("Start"));
    std::vector<std::unique_ptr<SceneObject>> roots;
    EXPECT_FALSE(other.sceneSource()->buildScene("Track", roots));
    // A failed build must leave no half-made objects behind.
    EXPECT_TRUE(roots.empty());
    const auto errors = errorLines(other.log());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no scene generator of kind \"test-track\""), std::string::npos) << errors[0];
}

TEST_F(DataSceneLoading, ABrokenSceneFileKeepsTheCurrentScene) {
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    Ref<SceneObject> startPage = engine.scene().find("Start_Page");
    // The request is accepted although the file is broken; the failure shows only when the frame
    // carries it out.
    ASSERT_TRUE(engine.loadScene("Cracked"));
    engine.frame();
    EXPECT_EQ(current(), "Start");
    EXPECT_TRUE(startPage);
    EXPECT_EQ(engine.log().count("scenes/cracked.json: line 3, column 1: syntax error"), 1u);
    EXPECT_EQ(engine.log().count("Scene \"Cracked\" could not be built"), 1u);
    // One line tells where the syntax error is and one which scene failed. The total makes sure
    // that nothing else was reported.
    EXPECT_EQ(errorLines(engine.log()).size(), 2u);
}

TEST_F(DataSceneLoading, AFileThatIsNoSceneListGivesNoScenes) {
    Engine other{EngineOptions{.logToStderr = false}};
    // A scene file is given where the list is expected: it can be read, but has the wrong content.
    auto services = installData(other, DataOptions{.contentDir = fixturesDir(), .sceneList = "scenes/Start.json"});
    EXPECT_EQ(services.scenes.sceneCount(), 0);
    EXPECT_EQ(errorLines(other.log()).size(), 1u);
    EXPECT_TRUE(other.log().contains("scenes/Start.json: expected a scene list"));
    // A scene can be loaded only through the list, so Start is unknown here.
    EXPECT_FALSE(other.loadSceneNow("Start"));
}

TEST(DataContentDir, EnvironmentThenInstalledThenSourceTreeThenExecutable) {
    const std::filesystem::path existing = fixturesDir();
    const std::filesystem::path installed = fixturesDir() / "scenes";
    const std::filesystem::path missing = fixturesDir() / "no_such_folder";
    const std::filesystem::path beside = "/opt/tarmac/content";
    // `env` is a plain pointer so that an unset variable (null) and an empty one can be separate
    // rows.
    struct Case {
        const char* env;
        std::filesystem::path installed, sourceTree, expected;
    };
    // The variable wins as it is, even over folders that exist. Empty counts as unset, so the
    // second row falls to the installed folder. A missing folder or an empty path is passed over
    // for the source tree, and when both are missing the folder beside the executable is taken.
    const Case cases[] = {
        {"/env/content", installed, existing, "/env/content"},
        {"", installed, existing, installed},
        {nullptr, missing, existing, existing},
        {nullptr, {}, existing, existing},
        {nullptr, missing, missing, beside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        EXPECT_EQ(chooseContentDir({c.env, c.installed, c.sourceTree, beside}), c.expected);
    }
    // The test runner sets TARMAC_CONTENT_DIR.
    if (const char* env = std::getenv("TARMAC_CONTENT_DIR")) {
        EXPECT_EQ(findContentDir(), env);
    }
}

}  // namespace
}  // namespace tarmac::data_test
