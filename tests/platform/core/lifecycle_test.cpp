/*
 * Pins down when component hooks run, by letting recorders write their label and hook name to a
 * journal that is compared after each step. The journal is usually cleared between steps, so that
 * a comparison covers one action or one frame. Where the first Awake matters, the object is built
 * outside the scene, given its journal and then adopted, since adoption is what wakes it. Other
 * tests follow destruction, which waits for the end of the frame, and the references left behind
 * by it.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

// On a live object Awake and OnEnable have already run when add returns, so they can't appear in
// the journal. This suits tests that only look at later hooks.
Recorder& addRecorder(SceneObject& o, Journal& j, std::string label) {
    auto& r = o.add<Recorder>();
    r.journal = &j;
    r.label = std::move(label);
    return r;
}

TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal j;
    Engine engine(quietOptions(0.02));
    // Awake and OnEnable run at once when the component is added to a live object; the
    // journal pointer is set afterwards, so build the object as a template and adopt it.
    auto built = std::make_unique<SceneObject>("A");
    auto& r = built->add<Recorder>();
    r.journal = &j;
    engine.scene().adopt(std::move(built));
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
    j.clear();
    engine.frame();
    // Start runs ahead of the first physics step and only once; the second frame repeats the other
    // three hooks.
    EXPECT_EQ(j, (Journal{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    j.clear();
    engine.frame();
    EXPECT_EQ(j, (Journal{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsFollowElapsedTime) {
    Journal j;
    Engine engine(quietOptions(1.0 / 60.0));
    auto built = std::make_unique<SceneObject>("A");
    built->add<Recorder>().journal = &j;
    engine.scene().adopt(std::move(built));
    // Sixty frames of 1/60 s make one second. A frame is shorter than a step, so some frames run
    // no step at all.
    engine.runFrames(60);
    const auto steps = std::count(j.begin(), j.end(), "r.FixedUpdate");
    const auto frames = std::count(j.begin(), j.end(), "r.Update");
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(steps, 50);  // one second of 0.02 s steps
}

TEST(Lifecycle, DisabledComponentWakesButDoesNotStartUntilEnabled) {
    Journal j;
    Engine engine(quietOptions());
    auto built = std::make_unique<SceneObject>("A");
    auto& r = built->add<Recorder>();
    r.journal = &j;
    // Disabled before adoption, so that OnEnable has no chance to run. Awake still does, because
    // it depends on the object being active and not on the component being enabled.
    r.setEnabled(false);
    engine.scene().adopt(std::move(built));
    engine.frame();
    EXPECT_EQ(j, (Journal{"r.Awake"}));
    j.clear();
    r.setEnabled(true);
    EXPECT_EQ(j, (Journal{"r.OnEnable"}));
    engine.frame();
    // The journal was not cleared after enabling, so OnEnable is still its first entry.
    EXPECT_EQ(j, (Journal{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    Journal j;
    Engine engine(quietOptions());
    auto built = std::make_unique<SceneObject>("A");
    built->add<Recorder>().journal = &j;
    // Unlike a disabled component, one on an inactive object does not even get Awake until the
    // object is activated.
    built->setActive(false);
    SceneObject& a = engine.scene().adopt(std::move(built));
    engine.frame();
    EXPECT_TRUE(j.empty());
    a.setActive(true);
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
}

TEST(Lifecycle, DeactivationIsImmediateForSearchesAndHooks) {
    Journal j;
    Engine engine(quietOptions());
    SceneObject& parent = engine.scene().create("Parent");
    SceneObject& child = parent.addChild("Child");
    addRecorder(child, j, "c");
    engine.frame();
    j.clear();
    parent.setActive(false);
    EXPECT_EQ(j, (Journal{"c.OnDisable"}));
    EXPECT_FALSE(engine.scene().find("Child"));
    // The child keeps its own flag and is inactive only through its parent, so activating the
    // parent brings it back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    j.clear();
    engine.frame();
    EXPECT_TRUE(j.empty());
    parent.setActive(true);
    EXPECT_EQ(j, (Journal{"c.OnEnable"}));  // woken before: no second Awake, no second Start
    engine.frame();
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.Start"), 0);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal j;
    Engine engine(quietOptions());
    SceneObject& a = engine.scene().create("A");
    SceneObject& child = a.addChild("Child");
    auto& r = addRecorder(child, j, "c");
    // These references outlive the objects and read as empty afterwards, while a, child and r must
    // not be used once the frame has ended.
    Ref<SceneObject> refA = &a;
    Ref<Recorder> refR = &r;
    engine.frame();
    j.clear();

    // A component that destroys A in its Update: A is still there for the rest of the frame.
    struct Destroyer : Component {
        TARMAC_COMPONENT(Destroyer)
        Ref<SceneObject> victim;
        bool sawVictimAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            victim->destroy();
            // The search runs straight after the destroy call, within the same Update, to show
            // that the object has not left the scene yet.
            sawVictimAfterDestroy = static_cast<bool>(scene().find("A"));
            victim.reset();
        }
    };
    auto& d = engine.scene().create("D").add<Destroyer>();
    d.victim = &a;
    engine.frame();
    EXPECT_TRUE(d.sawVictimAfterDestroy);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refR);
    EXPECT_FALSE(engine.scene().find("A"));
    EXPECT_FALSE(engine.scene().find("Child"));
    // The child still gets LateUpdate after its parent was destroyed during Update. The closing
    // hooks follow at the end of the frame, OnDisable before OnDestroy, and reach the child
    // although only the parent was destroyed by name.
    EXPECT_EQ(j, (Journal{"c.FixedUpdate", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartNextFrame) {
    Journal j;
    Engine engine(quietOptions());
    struct Spawner : Component {
        TARMAC_COMPONENT(Spawner)
        Journal* journal = nullptr;
        bool done = false;
        void Update() override {
            // Without this guard the second frame would spawn another object and add its Awake and
            // OnEnable to the journal.
            if (done) return;
            done = true;
            auto built = std::make_unique<SceneObject>("Spawned");
            built->add<Recorder>().journal = journal;
            scene().adopt(std::move(built));
        }
    };
    engine.scene().create("S").add<Spawner>().journal = &j;
    engine.frame();
    // Awake/OnEnable at once; not updated in the frame that created it (LateUpdate waits for Start).
    EXPECT_EQ(j, (Journal{"r.Awake", "r.OnEnable"}));
    j.clear();
    engine.frame();
    EXPECT_EQ(j, (Journal{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

// A singleton as the game's managers write it: a second copy destroys its own object.
struct Manager : Component {
    TARMAC_COMPONENT(Manager)
    static inline Ref<Manager> instance;
    void Awake() override {
        // A reference to a destroyed manager counts as empty here, so a manager in a new engine
        // can take the place of one left from an old engine.
        if (!instance) instance = this;
        else if (instance.get() != this) object().destroy();
    }
};

TEST(Lifecycle, SingletonDuplicateDestroysItselfAndStaleInstanceReadsEmpty) {
    {
        Engine engine(quietOptions());
        auto& first = engine.scene().create("M1").add<Manager>();
        engine.scene().create("M2").add<Manager>();
        // The duplicate only asks for its destruction in Awake; it takes a frame for M2 to leave
        // the scene.
        engine.frame();
        EXPECT_EQ(Manager::instance.get(), &first);
        EXPECT_TRUE(engine.scene().find("M1"));
        EXPECT_FALSE(engine.scene().find("M2"));
    }
    // The engine (and its scene) is gone: the leftover instance counts as empty.
    EXPECT_FALSE(Manager::instance);
    Engine engine(quietOptions());
    auto& next = engine.scene().create("M3").add<Manager>();
    EXPECT_EQ(Manager::instance.get(), &next);
    // The instance is static and shared by the whole test program, so it is cleared for whatever
    // runs next.
    Manager::instance.reset();
}

TEST(Lifecycle, ComponentCopyGetsItsOwnLife) {
    Engine engine(quietOptions());
    auto& r = engine.scene().create("A").add<Recorder>();
    auto copy = r.clone();
    // The copy is owned by the local pointer and not by object A, so destroying A leaves it alive.
    // This reference must follow the copy's own lifetime, and it turns empty only when the pointer
    // is reset.
    Ref<Component> refCopy = copy.get();
    r.object().destroy();
    engine.frame();
    EXPECT_TRUE(refCopy);  // the copy is not the original
    copy.reset();
    EXPECT_FALSE(refCopy);
}

}  // namespace
}  // namespace tarmac::test
