// Timed sequences: on which frame a wait resumes, how time scale holds it, and what happens when a
// sequence deactivates or removes its own host.
#include <gmock/gmock.h>

#include "sequences.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Starts sequences on a host component, steps the world frame by frame, and judges them by what
// they journal and by a counter raised when their frame is freed. The fixture supplies an active
// host under a parent, with one frame already run. One parameterised suite checks the resume frame
// for many waits, another the ways a sequence can switch off or remove its own host. A count of
// exactly 1 rules out both a leaked frame and a double free. Two tests build their own world,
// because they need a start during loading or the world's destruction.
class TimedSequenceTest : public WorldTest {
protected:
    void SetUp() override {
        parent = &object("Parent");
        host = &recorded("Host", parent);
        rec(*host).journalFrameSteps = false;
        world.awaken({parent});
        // Gets the host's first frame out of the way, so the frame count is 1 when a test begins
        // and the next frame is number 2.
        world.step();
        journal.clear();
    }
    Recorder& hostRec() { return rec(*host); }
    SceneObject* parent = nullptr;
    SceneObject* host = nullptr;
};

struct WaitCase {
    const char* name;
    int fps;
    float seconds;
    long framesLater;  // the frame, counted from the one it started in, on which it resumes
};

class WaitResumeTest : public TimedSequenceTest, public ::testing::WithParamInterface<WaitCase> {};

// The five extra frames let a late resume still reach the journal, so a failure shows the frame it
// really came on.
TEST_P(WaitResumeTest, ResumesOnTheFirstFrameAtWhichTheWaitHasPassed) {
    const WaitCase& tc = GetParam();
    const Flicks frameTime = kFlicksPerSecond / tc.fps;
    const long started = static_cast<long>(world.frameCount());
    hostRec().StartSequence(waitThenNote(hostRec(), tc.seconds, "S"));
    for (long i = 0; i < tc.framesLater + 5; ++i) frame(frameTime);
    EXPECT_EQ(frameOf(journal.entries(), "Host:S:resumed") - started, tc.framesLater);
}

// The expected frame is seconds times fps, rounded up and at least 1: 0.02 s at 60 is 1.2 frames,
// so 2. Values such as 0.1f lie slightly above the decimal they stand for, so an exact comparison
// with 6/60 s would resume on frame 7. These cases require that rounding to be absorbed.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitResumeTest,
    ::testing::Values(WaitCase{"TwoSecondsAt60", 60, 2.0f, 120}, WaitCase{"ZeroAt60", 60, 0.0f, 1},
                      WaitCase{"NegativeAt60", 60, -1.0f, 1}, WaitCase{"TenthAt60", 60, 0.1f, 6},
                      WaitCase{"QuarterAt60", 60, 0.25f, 15}, WaitCase{"PointThreeAt60", 60, 0.3f, 18},
                      WaitCase{"PointSixAt60", 60, 0.6f, 36}, WaitCase{"OnePointTwoAt60", 60, 1.2f, 72},
                      WaitCase{"ThreeSecondsAt60", 60, 3.0f, 180}, WaitCase{"TenthAt50", 50, 0.1f, 5},
                      WaitCase{"OnePointTwoAt50", 50, 1.2f, 60}, WaitCase{"TenthAt30", 30, 0.1f, 3},
                      WaitCase{"LessThanAFrameAt60", 60, 0.01f, 1}, WaitCase{"JustOverAFrameAt60", 60, 0.02f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame is stepped here: StartSequence itself runs the body as far as its first co_await.
TEST_F(TimedSequenceTest, RunsAtOnceUpToItsFirstWait) {
    hostRec().StartSequence(waitThenNote(hostRec(), 1.0f, "S"));
    EXPECT_THAT(journal.entries(), ElementsAre("Host:S:begin"));
}

// A zero wait must still give up the frame. If it resumed at once, the endless loop in `ticking`
// would never return.
TEST_F(TimedSequenceTest, EachZeroWaitResumesOnTheNextFrame) {
    hostRec().StartSequence(ticking(hostRec(), 0, "Z"));
    frames(3);
    EXPECT_THAT(journal.entries(),
                ElementsAre("frame 2", "Host:Z:tick", "frame 3", "Host:Z:tick", "frame 4", "Host:Z:tick"));
}

TEST_F(TimedSequenceTest, TimeScaleZeroHoldsTimedWaitsButNotZeroWaits) {
    hostRec().StartSequence(waitThenNote(hostRec(), 0.5f, "Timed"));
    hostRec().StartSequence(ticking(hostRec(), 0, "Zero"));
    world.runFrames(10);  // a third of the wait
    world.setTimeScale(0);
    journal.clear();
    world.runFrames(600);
    EXPECT_EQ(journal.count("Host:Timed:resumed"), 0);
    EXPECT_EQ(journal.count("Host:Zero:tick"), 600);
    world.setTimeScale(1);
    // The wait needs 30 frames. Ten ran before the pause and the 600 paused ones add nothing, so
    // 19 more make 29 and the next step completes it.
    world.runFrames(19);
    EXPECT_EQ(journal.count("Host:Timed:resumed"), 0);
    world.step();
    EXPECT_EQ(journal.count("Host:Timed:resumed"), 1);
}

// At half scale each frame adds 1/120 s, so a wait of 1 s takes 120 frames instead of 60.
TEST_F(TimedSequenceTest, WaitsCountScaledTime) {
    world.setTimeScale(0.5f);
    hostRec().StartSequence(waitThenNote(hostRec(), 1.0f, "S"));
    world.runFrames(119);
    EXPECT_EQ(journal.count("Host:S:resumed"), 0);
    world.step();
    EXPECT_EQ(journal.count("Host:S:resumed"), 1);
}

TEST_F(TimedSequenceTest, FinishedSequenceIsFreedOnce) {
    int freed = 0;
    hostRec().StartSequence(waitThenNote(hostRec(), 0.1f, "S", &freed));
    // The wait ends on frame 6; the remaining frames would expose a second free.
    world.runFrames(30);
    EXPECT_EQ(freed, 1);
}

// A sequence acts on its own host after its first wait, then waits again.
struct SelfActCase {
    const char* name;
    void (*act)(Recorder& host);
    bool freedInsideTheFrame;  // false: freed at the end of that frame
};

class SequenceActingOnItsHostTest : public TimedSequenceTest, public ::testing::WithParamInterface<SelfActCase> {};

TEST_P(SequenceActingOnItsHostTest, IsNeverResumedAgainAndItsFrameIsFreedOnce) {
    const SelfActCase& tc = GetParam();
    int freed = 0;
    Recorder& h = hostRec();
    // Taken before the act, because in the removal cases `host` and `h` dangle afterwards. Only
    // this reference may be asked whether the object still exists.
    const ObjectRef hostRef = host->ref();
    h.StartSequence(waitActWait(
        h, 0.1f, [&h, act = tc.act] { act(h); }, "S", &freed));
    // Stops one frame short of the six that 0.1 s takes, so the act falls in the single step
    // below.
    world.runFrames(5);
    EXPECT_EQ(freed, 0);
    // Frame 6 after the start: the sequence acts inside its phase.
    bool freedBeforeTheEndOfTheFrame = false;
    // The hook runs within the step, after the sequence has acted but before end-of-frame removal,
    // which tells the two moments of freeing apart.
    world.setDrawHook([&] { freedBeforeTheEndOfTheFrame = freed == 1; });
    world.step();
    // The hook refers to locals of this test, so it must not stay installed in the fixture's
    // world.
    world.setDrawHook({});
    EXPECT_EQ(journal.count("Host:S:acting"), 1);
    EXPECT_EQ(freedBeforeTheEndOfTheFrame, tc.freedInsideTheFrame);
    EXPECT_EQ(freed, 1);

    // Bring the host back where it still exists: the sequence stays stopped.
    if (hostRef) {
        // Both are switched on because the cases differ in which one was switched off.
        parent->SetActive(true);
        host->SetActive(true);
        EXPECT_TRUE(h.isActiveAndEnabled());
    }
    world.runFrames(60);
    EXPECT_EQ(journal.count("Host:S:resumed"), 0);
    EXPECT_EQ(freed, 1);
}

// Deactivating stops the sequence within the frame, whereas destroy waits for the end of the frame
// and frees it there.
INSTANTIATE_TEST_SUITE_P(
    Acts, SequenceActingOnItsHostTest,
    ::testing::Values(SelfActCase{"DeactivatesItsObject", [](Recorder& h) { h.gameObject().SetActive(false); }, true},
                      SelfActCase{"DeactivatesItsObjectsParent",
                                  [](Recorder& h) { h.gameObject().parent()->SetActive(false); }, true},
                      SelfActCase{"RemovesItsObject", [](Recorder& h) { h.runtime().destroy(h.gameObject()); }, false},
                      SelfActCase{"RemovesItsObjectsParent",
                                  [](Recorder& h) { h.runtime().destroy(*h.gameObject().parent()); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The body returns right after stopping itself, so the stop and the normal finish both lead to
// freeing the same frame. It must happen once.
TEST_F(TimedSequenceTest, SequenceThatDeactivatesItsHostAsItsLastActIsFreedOnce) {
    int freed = 0;
    Recorder& h = hostRec();
    h.StartSequence(waitThenRun(
        0.1f, [&h] { h.gameObject().SetActive(false); }, &freed));
    world.runFrames(6);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_EQ(freed, 1);
    host->SetActive(true);
    world.runFrames(10);
    EXPECT_EQ(freed, 1);
}

// The act runs while StartSequence is still executing the body. A running coroutine cannot be
// destroyed, so the frame has to last until the body suspends at its wait, yet be gone when
// StartSequence returns.
TEST_F(TimedSequenceTest, SequenceThatDeactivatesItsHostBeforeItsFirstWaitIsFreedInsideTheStart) {
    int freed = 0;
    Recorder& h = hostRec();
    h.StartSequence(actThenWait(
        h, [&h] { h.gameObject().SetActive(false); }, "S", &freed));
    EXPECT_EQ(freed, 1);
    host->SetActive(true);
    world.runFrames(5);
    EXPECT_EQ(journal.count("Host:S:resumed"), 0);
}

// The wait starts in onAwake, before any frame has run, so the first frame already counts towards
// it: 120 frames of 1/60 s make 2 s.
TEST(TimedSequenceAtLoadTest, TwoSecondWaitStartedAtLoadResumesOnExactlyThe120thFrame) {
    Journal journal;
    RecordingLog log;
    World world{Services{.log = &log}};
    SceneObject& o = world.createObject("Host");
    Recorder& r = world.addComponent<Recorder>(o);
    r.journal = &journal;
    r.journalFrameSteps = false;
    r.onAwake = [](Recorder& self) { self.StartSequence(waitThenNote(self, 2.0f, "S")); };
    world.awaken({&o});
    world.runFrames(119);
    EXPECT_EQ(journal.count("Host:S:resumed"), 0);
    world.step();
    EXPECT_EQ(journal.count("Host:S:resumed"), 1);
    EXPECT_EQ(world.frameCount(), 120);
}

TEST_F(TimedSequenceTest, RemovingTheHostFromOutsideFreesItsSequencesAtTheEndOfTheFrame) {
    int freed = 0;
    hostRec().StartSequence(waitThenNote(hostRec(), 1.0f, "A", &freed));
    hostRec().StartSequence(ticking(hostRec(), 0.1f, "B", &freed));
    world.destroy(*host);
    // destroy has only been requested so far; the frames are freed by the step that follows.
    EXPECT_EQ(freed, 0);
    world.step();
    EXPECT_EQ(freed, 2);
    world.runFrames(120);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(journal.count("Host:A:resumed") + journal.count("Host:B:tick"), 0);
}

// Both sequences share one counter, so 2 means each was freed once. The inner one has a zero wait
// and would tick on the very next frame if it survived.
TEST_F(TimedSequenceTest, SequenceStartedInsideAnotherIsStoppedWithIt) {
    int freed = 0;
    Recorder& h = hostRec();
    h.StartSequence(waitActWait(
        h, 0.1f,
        [&] {
            h.StartSequence(ticking(h, 0, "Inner", &freed));
            h.gameObject().SetActive(false);
        },
        "Outer", &freed));
    world.runFrames(6);
    EXPECT_EQ(journal.count("Host:Outer:acting"), 1);
    EXPECT_EQ(freed, 2);
    host->SetActive(true);
    world.runFrames(30);
    EXPECT_EQ(journal.count("Host:Inner:tick") + journal.count("Host:Outer:resumed"), 0);
}

TEST_F(TimedSequenceTest, SequenceOnAnInactiveHostDoesNotStartAndSaysSo) {
    int freed = 0;
    host->SetActive(false);
    journal.clear();
    hostRec().StartSequence(waitThenNote(hostRec(), 0, "S", &freed));
    world.runFrames(3);
    // The missing "begin" line shows that calling the sequence function runs none of its body;
    // only a successful StartSequence does.
    EXPECT_THAT(journal.entries(), IsEmpty());
    ASSERT_EQ(diagnostics().size(), 1u);
    EXPECT_THAT(diagnostics()[0], HasSubstr("Parent/Host"));
}

// The journal and the counter live outside the block, since the sequence's guard writes to the
// counter while the world is being destroyed.
TEST(TimedSequenceWorldTest, ClosingTheWorldFreesWaitingSequencesOnce) {
    Journal journal;
    int freed = 0;
    {
        RecordingLog log;
        World world{Services{.log = &log}};
        SceneObject& o = world.createObject("Host");
        Recorder& r = world.addComponent<Recorder>(o);
        r.journal = &journal;
        world.awaken({&o});
        r.StartSequence(waitThenNote(r, 10.0f, "S", &freed));
        world.runFrames(3);
        EXPECT_EQ(freed, 0);
    }
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(journal.count("Host:S:resumed"), 0);
}

}  // namespace
}  // namespace br::engine::test
