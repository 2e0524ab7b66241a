/*
 * Runs an Engine frame by frame against scenes made in memory and checks when its effects become
 * visible. The loading tests hand the engine a fake scene source, ask for a scene and then look at
 * the current scene and the load's progress between frames. The clock tests pass chosen frame
 * lengths and count the physics steps that result. The rest cover the lookup of services and the
 * order in which a new scene's objects are placed and woken.
 */
#include <gtest/gtest.h>

#include <map>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

// Scenes built in code: each scene has one root named after the scene.
class FakeSource : public SceneSource {
public:
    // The position in this list is the build index, so loadScene(1) means "Menu".
    std::vector<std::string> names{"Start", "Menu", "Track"};
    int builds = 0;
    int sceneCount() const override { return static_cast<int>(names.size()); }
    std::string sceneName(int i) const override { return i >= 0 && i < sceneCount() ? names[i] : ""; }
    int sceneIndex(std::string_view n) const override {
        for (int i = 0; i < sceneCount(); ++i)
            if (names[i] == n) return i;
        return -1;
    }
    // Accepts whatever name it is given, so the refusal of an unknown scene has to come from the
    // engine.
    bool buildScene(std::string_view name, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        ++builds;
        roots.push_back(std::make_unique<SceneObject>(std::string(name) + "_Root"));
        return true;
    }
};

struct Loading : ::testing::Test {
    Engine engine{quietOptions()};
    FakeSource* source = nullptr;
    void SetUp() override {
        auto s = std::make_unique<FakeSource>();
        // The engine takes ownership on the next line; the raw pointer is kept to reach the source
        // afterwards.
        source = s.get();
        engine.setSceneSource(std::move(s));
        // Each test of this fixture starts in "Start", build index 0; if the load fails, the test
        // body is skipped.
        ASSERT_TRUE(engine.loadSceneNow("Start"));
    }
};

TEST_F(Loading, LoadSwitchesAtTheEndOfTheFrameAndKeepsSurvivors) {
    SceneObject& keeper = engine.scene().create("Keeper");
    keeper.dontDestroyOnLoad();
    Ref<SceneObject> startRoot = engine.scene().find("Start_Root");
    ASSERT_TRUE(startRoot);

    // The call only queues the switch. The current scene stays until the frame has run, so code
    // later in the same frame still sees its own objects.
    EXPECT_TRUE(engine.loadScene(1));
    EXPECT_EQ(engine.scene().name(), "Start");  // not yet
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Menu");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    // The old root was destroyed with its scene, and a Ref to a destroyed object tests false.
    EXPECT_FALSE(startRoot);
    EXPECT_TRUE(engine.scene().find("Menu_Root"));
    EXPECT_TRUE(engine.scene().find("Keeper"));

    EXPECT_TRUE(engine.loadScene("Track"));
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Track");
    // One call of dontDestroyOnLoad() lasts through later switches too, not just the next one.
    EXPECT_TRUE(engine.scene().find("Keeper"));
}

TEST_F(Loading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = engine.loadSceneAsync("Track");
    ASSERT_TRUE(op);
    // Has to be cleared before a frame runs, since a load that is allowed to activate completes in
    // its first frame.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    engine.runFrames(3);
    // 0.9 means loaded but held back; the last tenth stands for the activation.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scene().name(), "Start");
    op->allowSceneActivation = true;
    engine.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scene().name(), "Track");
}

// A build of four steps, each step one frame: the progress a held-back load reports.
class FourStepBuild final : public SceneBuild {
public:
    explicit FourStepBuild(std::string name) : name_(std::move(name)) {}
    // True for calls one to four and false from the fifth on; finished() already turns true after
    // the fourth, when steps_ is 4.
    bool step() override { return ++steps_ <= 4; }
    bool finished() const override { return steps_ >= 4; }
    float progress() const override { return static_cast<float>(steps_) / 4.0f; }
    std::vector<std::unique_ptr<SceneObject>> takeRoots() override {
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::make_unique<SceneObject>(name_ + "_Root"));
        return roots;
    }

private:
    std::string name_;
    int steps_ = 0;
};

class SteppedSource : public FakeSource {
public:
    std::unique_ptr<SceneBuild> startBuild(std::string_view name) override {
        ++builds;
        // The build outlives this call, so it gets its own string rather than the view.
        return std::make_unique<FourStepBuild>(std::string(name));
    }
};

TEST(SteppedLoading, AHeldBackLoadReportsItsBuildStepByStep) {
    Engine engine{quietOptions()};
    auto owned = std::make_unique<SteppedSource>();
    // Taken before the move: the unique_ptr changes hands but the object stays at its address.
    SteppedSource& source = *owned;
    engine.setSceneSource(std::move(owned));
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    // Loading "Start" may have counted builds already, so the final check uses the difference.
    const int before = source.builds;
    auto op = engine.loadSceneAsync("Track");
    op->allowSceneActivation = false;
    // Progress is 0.9 times the build's own: one step of four gives 0.9 * 0.25 = 0.225. The first
    // frame still reports 0, and the sixth stays at 0.9 because activation is held back.
    const float expected[] = {0.0f, 0.225f, 0.45f, 0.675f, 0.9f, 0.9f};
    for (float p : expected) {
        engine.frame();
        EXPECT_FLOAT_EQ(op->progress, p);
        EXPECT_EQ(engine.scene().name(), "Start");
    }
    op->allowSceneActivation = true;
    engine.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scene().name(), "Track");
    EXPECT_TRUE(engine.scene().find("Track_Root"));
    EXPECT_EQ(source.builds - before, 1) << "built once, in steps";
}

TEST(SteppedLoading, ALoadAllowedAtOnceStillSwitchesAtTheEndOfItsFrame) {
    Engine engine{quietOptions()};
    engine.setSceneSource(std::make_unique<SteppedSource>());
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    auto op = engine.loadSceneAsync("Track");
    // Activation is allowed by default, so the whole build must finish within this one frame
    // instead of taking four.
    engine.frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.scene().name(), "Track");
}

TEST_F(Loading, UnknownScenesAreLoggedAndChangeNothing) {
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(7));
    EXPECT_EQ(engine.loadSceneAsync("Nowhere"), nullptr);
    // A frame is run to show that the refused calls left no switch queued.
    engine.frame();
    EXPECT_EQ(engine.scene().name(), "Start");
    EXPECT_TRUE(engine.log().contains("No scene named \"Nowhere\""));
    EXPECT_TRUE(engine.log().contains("No scene with build index 7"));
}

TEST(Clock, PhysicsStepsAreCappedPerFrame) {
    // Declared before the engine and so destroyed after it, because the Recorder keeps a pointer
    // to it.
    Journal j;
    Engine engine(quietOptions());
    auto built = std::make_unique<SceneObject>("A");
    // Set before adopt() puts the object into the scene, so hooks that run from then on have a
    // journal to write to.
    built->add<Recorder>().journal = &j;
    engine.scene().adopt(std::move(built));
    // 0.3 s at 0.02 s a step is 15, more than the cap lets through.
    engine.frame(0.3);  // asks for 15 steps
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.FixedUpdate"), engine.time().maxPhysicsStepsPerFrame);
    j.clear();
    engine.frame(0.02);  // the backlog was dropped: one or two steps, not seven more
    EXPECT_LE(std::count(j.begin(), j.end(), "r.FixedUpdate"), 2);
}

TEST(Clock, DeltaTimeIsTheStepInsidePhysicsHooks) {
    struct Probe : Component {
        TARMAC_COMPONENT(Probe)
        float fixedDt = -1, frameDt = -1;
        void FixedUpdate() override { fixedDt = time().deltaTime; }
        void Update() override { frameDt = time().deltaTime; }
    };
    Engine engine(quietOptions(0.05));
    auto& p = engine.scene().create("P").add<Probe>();
    engine.runFrames(2);
    // The same time().deltaTime reads 0.02 in FixedUpdate and 0.05 in Update, so a component needs
    // no separate field for each.
    EXPECT_FLOAT_EQ(p.fixedDt, 0.02f);
    EXPECT_FLOAT_EQ(p.frameDt, 0.05f);
    EXPECT_NEAR(engine.time().time, 0.1f, 1e-6f);
}

TEST(Clock, RunUntilStopsAtTheConditionOrTheBound) {
    Engine engine(quietOptions());
    EXPECT_TRUE(engine.runUntil([&] { return engine.time().frameCount >= 5; }, 100));
    EXPECT_EQ(engine.time().frameCount, 5u);
    EXPECT_FALSE(engine.runUntil([] { return false; }, 10));
    // The bound counts frames from this call: 5 already run plus 10 more.
    EXPECT_EQ(engine.time().frameCount, 15u);
}

TEST(Services, LookedUpByClassAndSystemsJoinTheLoop) {
    struct Counter : EngineSystem {
        int polls = 0, steps = 0, renders = 0;
        void pollInput(Engine&) override { ++polls; }
        void physicsStep(Engine&, float) override { ++steps; }
        void render(Engine&) override { ++renders; }
    };
    // Not an EngineSystem: it can be looked up by its class but has no hooks for the loop to call.
    struct Plain {
        int value = 7;
    };
    Engine engine(quietOptions(0.04));
    auto& counter = engine.provide(std::make_unique<Counter>());
    engine.provide(std::make_unique<Plain>());
    EXPECT_EQ(engine.service<Counter>(), &counter);
    EXPECT_EQ(engine.service<Plain>()->value, 7);
    EXPECT_EQ(engine.service<int>(), nullptr);
    engine.runFrames(3);
    EXPECT_EQ(counter.polls, 3);
    // Each 0.04 s frame holds two physics steps of 0.02 s, so three frames give six, against one
    // poll and one render a frame.
    EXPECT_EQ(counter.steps, 6);
    EXPECT_EQ(counter.renders, 3);
}

}  // namespace
}  // namespace tarmac::test

namespace tarmac::test {
namespace {

// A component that looks up, at creation, an object further down the scene.
struct Seeker : Component {
    TARMAC_COMPONENT(Seeker)
    bool found = false;
    void Awake() override { found = static_cast<bool>(scene().find("Last_Root")); }
};

class OrderSource : public FakeSource {
public:
    bool buildScene(std::string_view, std::vector<std::unique_ptr<SceneObject>>& roots) override {
        // The seeker comes first on purpose: if each root were woken as it was placed, "Last_Root"
        // would not be there to find.
        roots.push_back(std::make_unique<SceneObject>("First_Root"));
        roots.back()->add<Seeker>();
        roots.push_back(std::make_unique<SceneObject>("Last_Root"));
        return true;
    }
};

TEST(SceneLoad, EveryObjectOfASceneIsInPlaceBeforeTheFirstAwake) {
    Engine engine(quietOptions());
    engine.setSceneSource(std::make_unique<OrderSource>());
    ASSERT_TRUE(engine.loadSceneNow("Menu"));
    auto* seeker = engine.scene().find("First_Root").get<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->found);
}

}  // namespace
}  // namespace tarmac::test
