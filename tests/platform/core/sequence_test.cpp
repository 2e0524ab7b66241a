/*
 * Drives coroutine sequences through a real engine and compares what they wrote with the exact
 * text expected. Runner's coroutines push a line into its journal around their waits; a test
 * starts them by name, steps frames by hand and reads the journal. Starting runs the body up to
 * its first wait, so entries can appear before any frame, while later ones need engine.frame().
 * SequenceTest gives each test its own engine with 0.1 s frames and one Runner in the scene.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

struct Runner : Component {
    TARMAC_COMPONENT(Runner)
    Journal journal;
    bool flag = false;

    Sequence waitsFrames() {
        journal.push_back("begin");
        co_await nextFrame();
        journal.push_back("frame+1");
        co_await nextFrame();
        journal.push_back("frame+2");
    }
    // The frame count is written on resuming, so a test can tell in which frame the wait ended,
    // not only that it did.
    Sequence waitsSeconds(double s) {
        co_await seconds(s);
        journal.push_back("elapsed@" + std::to_string(time().frameCount));
    }
    // Both conditions read the member through this, so a test steers the sequence by changing flag
    // between frames.
    Sequence waitsFlag() {
        co_await until([this] { return flag; });
        journal.push_back("flag");
        co_await waitWhile([this] { return flag; });
        journal.push_back("unflag");
    }
    // The tag is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first wait.
    Sequence forever(std::string tag) {
        for (;;) {
            journal.push_back(tag);
            co_await nextFrame();
        }
    }
    Sequence child() {
        journal.push_back("child-begin");
        co_await nextFrame();
        journal.push_back("child-end");
    }
    Sequence parent() {
        journal.push_back("parent-begin");
        co_await child();
        journal.push_back("parent-end");
    }
    Sequence endOfFrameThenNext() {
        co_await endOfFrame();
        journal.push_back("eof@" + std::to_string(time().frameCount));
        co_await endOfFrame();
        journal.push_back("eof@" + std::to_string(time().frameCount));
    }
    // The co_return makes this a coroutine although it awaits nothing.
    Sequence neverWaits() {
        journal.push_back("all at once");
        co_return;
    }
    // The name stopped here must be the one the test starts it under. The stop does not cut the
    // body short at the call; it takes effect at the wait that follows.
    Sequence stopsItself() {
        journal.push_back("before");
        stopSequence("self");
        co_await nextFrame();
        journal.push_back("after");  // never reached
    }
    // Waiting first makes the error arise while the engine resumes the sequence, not inside
    // startSequence.
    Sequence fails() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

// Members are initialised in declaration order, so engine must stay above runner, which is created
// through it.
struct SequenceTest : ::testing::Test {
    Engine engine{quietOptions(0.1)};
    Runner& runner = engine.scene().create("R").add<Runner>();
};

TEST_F(SequenceTest, RunsToItsFirstWaitAtOnceThenOnceAFrame) {
    runner.startSequence("frames", runner.waitsFrames());
    EXPECT_EQ(runner.journal, (Journal{"begin"}));
    EXPECT_TRUE(runner.isSequenceRunning("frames"));
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"begin", "frame+1"}));
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"begin", "frame+1", "frame+2"}));
    EXPECT_FALSE(runner.isSequenceRunning("frames"));
}

TEST_F(SequenceTest, ASequenceThatNeverWaitsEndsInsideTheStartCall) {
    runner.startSequence("I_InitGame", runner.neverWaits());
    EXPECT_EQ(runner.journal, (Journal{"all at once"}));
    EXPECT_FALSE(runner.isSequenceRunning("I_InitGame"));
}

TEST_F(SequenceTest, SecondsOfGameTime) {
    engine.clockSettings().timeScale = 0.5f;  // 0.05 s of game time per 0.1 s frame
    // At 0.05 s a frame, 0.2 s needs four frames: nothing after three, then the entry carries
    // frame count 4.
    runner.startSequence("s", runner.waitsSeconds(0.2));
    engine.runFrames(3);
    EXPECT_TRUE(runner.journal.empty());
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"elapsed@4"}));
}

TEST_F(SequenceTest, UntilAndWhileConditions) {
    runner.startSequence("flag", runner.waitsFlag());
    engine.runFrames(2);
    EXPECT_TRUE(runner.journal.empty());
    runner.flag = true;
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"flag"}));
    // The flag is still true, so the second wait holds for this frame and adds nothing.
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"flag"}));
    runner.flag = false;
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"flag", "unflag"}));
}

TEST_F(SequenceTest, EndOfFrameWaitsResumeAfterTheFrameAndThenTheNextOne) {
    // The second wait begins at the end of frame 1 and must not be met by that same end, hence
    // "eof@2".
    runner.startSequence("eof", runner.endOfFrameThenNext());
    engine.frame();
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"eof@1", "eof@2"}));
}

TEST_F(SequenceTest, StopByNameStopsOnlyThatName) {
    runner.startSequence("a", runner.forever("a"));
    runner.startSequence("b", runner.forever("b"));
    runner.stopSequence("a");
    engine.frame();
    // The first "a" and "b" come from the start calls, the last "b" from the one frame after "a"
    // was stopped.
    EXPECT_EQ(runner.journal, (Journal{"a", "b", "b"}));
    runner.stopAllSequences();
    engine.frame();
    EXPECT_EQ(runner.journal.size(), 3u);
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, StopWhileRunningEndsAtTheNextWait) {
    runner.startSequence("self", runner.stopsItself());
    // Two frames are run so that a wrongly kept sequence would have had time to write "after".
    engine.runFrames(2);
    EXPECT_EQ(runner.journal, (Journal{"before"}));
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, SequencesStopWithTheirObject) {
    runner.startSequence("loop", runner.forever("x"));
    runner.object().setActive(false);
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"x"}));
    runner.object().setActive(true);  // reactivation does not restart what was stopped
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"x"}));

    runner.startSequence("loop", runner.forever("y"));
    // The count is read after a frame, so nothing is asked here of the moment right after
    // destroy().
    runner.object().destroy();
    engine.frame();
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

// Disabling the component differs from deactivating its object, which does stop the sequences.
TEST_F(SequenceTest, DisablingTheComponentKeepsItsSequences) {
    runner.startSequence("loop", runner.forever("x"));
    runner.setEnabled(false);
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"x", "x"}));
}

TEST_F(SequenceTest, InactiveObjectsStartNoSequence) {
    runner.object().setActive(false);
    runner.startSequence("loop", runner.forever("x"));
    // The body writes its tag before its first wait, so an empty journal proves it never began.
    EXPECT_TRUE(runner.journal.empty());
    EXPECT_TRUE(engine.log().contains("is inactive"));
}

TEST_F(SequenceTest, AwaitedSequenceRunsToItsEndFirst) {
    runner.startSequence("p", runner.parent());
    EXPECT_EQ(runner.journal, (Journal{"parent-begin", "child-begin"}));
    engine.frame();
    // One frame is enough: the parent goes on in the same frame in which the awaited child ends.
    EXPECT_EQ(runner.journal, (Journal{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_FALSE(runner.isSequenceRunning("p"));
}

TEST_F(SequenceTest, AnErrorStopsTheSequenceAndIsLogged) {
    runner.startSequence("f", runner.fails());
    engine.frame();
    EXPECT_FALSE(runner.isSequenceRunning("f"));
    EXPECT_TRUE(engine.log().contains("Sequence f stopped by an error: boom"));
}

TEST_F(SequenceTest, SurvivorsKeepTheirSequencesAcrossUnload) {
    runner.object().dontDestroyOnLoad();
    runner.startSequence("loop", runner.forever("x"));
    SceneObject& other = engine.scene().create("Other");
    auto& doomed = other.add<Runner>();
    doomed.startSequence("loop", doomed.forever("d"));
    engine.scene().unloadForSceneChange();
    engine.frame();
    EXPECT_EQ(runner.journal, (Journal{"x", "x"}));
    // The one left is the runner's; the sequence on the object that did not survive has ended.
    EXPECT_EQ(engine.sequences().runningCount(), 1u);
}

}  // namespace
}  // namespace tarmac::test

namespace tarmac::test {
namespace {

TEST_F(SequenceTest, SequencesEndingInOnePassLeaveTheOthersRunning) {
    // Several sequences end in the same frame between others that go on: none is skipped.
    for (int i = 0; i < 6; ++i) {
        // Starting a name that is already running adds another sequence and leaves the earlier one
        // alone, so three run under each name.
        if (i % 2 == 0) runner.startSequence("short", runner.waitsFrames());
        else runner.startSequence("long", runner.forever("x"));
    }
    // Drops the three "begin" and three "x" entries of the start calls, so the counts below cover
    // just the two frames: 3 x 2 = 6 for "x".
    runner.journal.clear();
    engine.frame();
    engine.frame();
    EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "frame+2"), 3);
    EXPECT_EQ(std::count(runner.journal.begin(), runner.journal.end(), "x"), 6);
    EXPECT_EQ(engine.sequences().runningCount(), 3u);
}

}  // namespace
}  // namespace tarmac::test
