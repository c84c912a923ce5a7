// The first-frame step: once per component, after creation and enabling, before its first physics
// or per-frame step, and no later than the frame after the one in which it was enabled.
#include <gmock/gmock.h>

#include <functional>

#include "sequences.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;

// Drives a world frame by frame and checks, from the lines that recorders leave in a shared
// journal, when a component receives Start. The plain tests awaken one object and switch it or its
// component on and off between steps. The parameterised test switches an object on from inside
// frame 3 instead, once for each phase in a table whose entries install a hook that calls the
// activation they are handed. It reads frame numbers back from the journal, so it advances with
// frames(), which writes frame markers, rather than with step().
class FirstFrameStepTest : public WorldTest {};

TEST_F(FirstFrameStepTest, RunsOnceBeforeTheFirstPhysicsAndPerFrameStepsEvenInALongFirstFrame) {
    SceneObject& o = recorded("O");
    world.awaken({&o});
    world.step(kMaxFrame);  // a frame long enough for many physics steps
    const auto entries = journal.take();
    // Stops the test if the journal is too short, since the next lines index it directly. Awake
    // and OnEnable take places 0 and 1.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries[2], "O:Start");
    EXPECT_EQ(entries[3], "O:FixedUpdate");
    EXPECT_EQ(rec(o).fixedUpdates, 16);

    // Deactivation, reactivation and disabling cycles never bring it back.
    o.SetActive(false);
    o.SetActive(true);
    rec(o).setEnabled(false);
    rec(o).setEnabled(true);
    world.runFrames(3);
    // take() emptied the journal above, so this counts only what happened after the first frame.
    EXPECT_EQ(journal.count("O:Start"), 0);
}

TEST_F(FirstFrameStepTest, WaitsWhileTheComponentIsDisabledAndRunsOnceItIsEnabled) {
    SceneObject& o = recorded("O");
    // Switched off before awaken(), the component still gets Awake, but neither OnEnable nor
    // Start.
    rec(o).setEnabled(false);
    world.awaken({&o});
    world.runFrames(3);
    EXPECT_THAT(journal.take(), ElementsAre("O:Awake"));

    // Enabled and disabled again before its first frame: still no first-frame step.
    rec(o).setEnabled(true);
    // Both switches fall between frames, so they are journalled at once but no frame finds the
    // component enabled.
    rec(o).setEnabled(false);
    world.runFrames(3);
    EXPECT_THAT(journal.take(), ElementsAre("O:OnEnable", "O:OnDisable"));

    rec(o).setEnabled(true);
    // One fixed step of time gives exactly one FixedUpdate: what earlier frames left over is less
    // than a step, so the total stays below two.
    world.step(kFixedStep);
    EXPECT_THAT(journal.take(), ElementsAre("O:OnEnable", "O:Start", "O:FixedUpdate", "O:Update", "O:LateUpdate"));
}

TEST_F(FirstFrameStepTest, ObjectDeactivatedBeforeItsFirstFrameGetsItWhenActivatedAgain) {
    SceneObject& o = recorded("O");
    world.awaken({&o});
    // awaken() has already enabled the component, so its Start is pending here and has to survive
    // two frames of inactivity.
    o.SetActive(false);
    world.runFrames(2);
    EXPECT_EQ(journal.count("O:Start"), 0);
    o.SetActive(true);
    world.step();
    EXPECT_EQ(journal.count("O:Start"), 1);
}

TEST_F(FirstFrameStepTest, FirstFrameStepThatDisablesItsComponentKeepsItOutOfEveryStep) {
    SceneObject& o = recorded("O");
    // The frame is already under way when the component goes off, so the phases after Start must
    // go by its current state, not by what was enabled when the frame began.
    rec(o).onStart = [](Recorder& self) { self.setEnabled(false); };
    world.awaken({&o});
    world.runFrames(5);
    EXPECT_THAT(journal.entries(), ElementsAre("O:Awake", "O:OnEnable", "O:Start", "O:OnDisable"));
}

// Enabling during frame 3 from each phase of the frame.
struct EnableCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* phase;
    // Arranges for `activate` to be called once in that phase of frame 3; runs after frame 2.
    std::function<void(WorldTest&, SceneObject& actor, const std::function<void()>& activate)> arm;
};

// The table's functions are not members of the fixture, so they reach its world and recorders
// through these public accessors. They receive a WorldTest& and cast it down, which is valid
// because the parameterised test passes itself.
class EnabledDuringAFrameTest : public FirstFrameStepTest, public ::testing::WithParamInterface<EnableCase> {
public:
    World& w() { return world; }
    Recorder& addRecorder(SceneObject& o) { return recorder(o); }
    SceneObject& addRecorded(std::string name) { return recorded(std::move(name)); }
};

// A recorder's step hooks run again in each later frame, so the table's hooks ask this first.
// Without it the activation would repeat and the expected count of 1 would fail.
bool inFrame3(Recorder& r) { return r.runtime().time().frameCount() == 3; }

const EnableCase kEnableCases[] = {
    {"FirstFrameStep",
     [](WorldTest& t, SceneObject&, const std::function<void()>& activate) {
         auto& self = static_cast<EnabledDuringAFrameTest&>(t);
         SceneObject& starter = self.addRecorded("Starter");
         Recorder& r = *starter.GetComponent<Recorder>();
         // Captures the function by value: the reference is bound to a temporary that is gone once
         // arm() returns, before frame 3 runs. The other hooks copy it for the same reason.
         r.onStart = [activate](Recorder&) { activate(); };
         // Awakened between frames 2 and 3, Starter gets its own Start in frame 3 and needs no
         // frame check.
         self.w().awaken({&starter});
     }},
    {"PhysicsStep",
     [](WorldTest&, SceneObject& actor, const std::function<void()>& activate) {
         // Runs once per physics step, so frame 3 must contain exactly one for the activation
         // count to be 1.
         actor.GetComponent<Recorder>()->onFixedUpdate = [activate](Recorder& r) {
             if (inFrame3(r)) activate();
         };
     }},
    {"TriggerEntry",
     [](WorldTest& t, SceneObject& actor, const std::function<void()>& activate) {
         auto& self = static_cast<EnabledDuringAFrameTest&>(t);
         SceneObject& zone = self.addRecorded("Zone");
         self.w().awaken({&zone});
         // The activation happens in Zone's callback; Actor's physics step only begins the overlap
         // that leads to it.
         zone.GetComponent<Recorder>()->onTriggerEnter = [activate](Recorder&, GameObject&) { activate(); };
         actor.GetComponent<Recorder>()->onFixedUpdate = [&actor, &zone, &self](Recorder& r) {
             if (inFrame3(r)) self.w().beginOverlap(actor, zone);
         };
     }},
    {"PointerEvent",
     [](WorldTest& t, SceneObject&, const std::function<void()>& activate) {
         static_cast<EnabledDuringAFrameTest&>(t).w().queuePointerEvent(activate);
     }},
    {"DelayedCall",
     [](WorldTest&, SceneObject& actor, const std::function<void()>& activate) {
         Recorder& r = *actor.GetComponent<Recorder>();
         r.onPing = [activate](Recorder&) { activate(); };
         // Asked for between frames with a delay of 0, the call is due in frame 3.
         r.Invoke("Ping", 0);
     }},
    {"PerFrameStep",
     [](WorldTest&, SceneObject& actor, const std::function<void()>& activate) {
         actor.GetComponent<Recorder>()->onUpdate = [activate](Recorder& r) {
             if (inFrame3(r)) activate();
         };
     }},
    {"TimedSequence",
     [](WorldTest&, SceneObject& actor, const std::function<void()>& activate) {
         actor.GetComponent<Recorder>()->StartSequence(waitThenRun(0, activate));
     }},
    {"MainThreadQueue",
     [](WorldTest& t, SceneObject&, const std::function<void()>& activate) {
         static_cast<EnabledDuringAFrameTest&>(t).w().post(activate);
     }},
    {"AfterFrameStep",
     [](WorldTest&, SceneObject& actor, const std::function<void()>& activate) {
         actor.GetComponent<Recorder>()->onLateUpdate = [activate](Recorder& r) {
             if (inFrame3(r)) activate();
         };
     }},
    {"DestructionStepAtTheEndOfTheFrame",
     [](WorldTest& t, SceneObject& actor, const std::function<void()>& activate) {
         auto& self = static_cast<EnabledDuringAFrameTest&>(t);
         SceneObject& doomed = self.addRecorded("Doomed");
         self.w().awaken({&doomed});
         doomed.GetComponent<Recorder>()->onDestroy = [activate](Recorder&) { activate(); };
         // Removal asked for in Update is carried out when the frame ends, so B comes on after the
         // other phases of frame 3 and its Start falls in frame 4.
         actor.GetComponent<Recorder>()->onUpdate = [&doomed](Recorder& r) {
             if (inFrame3(r)) r.runtime().destroy(doomed);
         };
     }},
};

TEST_P(EnabledDuringAFrameTest, GetsItsFirstFrameStepNoLaterThanTheNextFrameAndBeforeItsOtherSteps) {
    SceneObject& actor = recorded("Actor");
    rec(actor).journalFrameSteps = false;
    SceneObject& b = recorded("B");
    // Inactive before awaken(), so B's Awake also waits for the activation and heads the expected
    // list.
    b.setActiveFlag(false);
    world.awaken({&actor, &b});
    frames(2);
    int activations = 0;
    GetParam().arm(*this, actor, [&b, &activations] {
        ++activations;
        b.SetActive(true);
    });
    frames(8);
    const auto& entries = journal.entries();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(frameOf(entries, "B:OnEnable"), 3);
    EXPECT_EQ(journal.count("B:Start"), 1);
    const long start = frameOf(entries, "B:Start");
    // Both frames are accepted because a phase late in frame 3 leaves Start to frame 4.
    EXPECT_GE(start, 3);
    EXPECT_LE(start, 4);
    const auto steps = only(entries, "B:");
    ASSERT_GE(steps.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(steps.begin(), steps.begin() + 4),
                ElementsAre("B:Awake", "B:OnEnable", "B:Start", "B:FixedUpdate"));
}

INSTANTIATE_TEST_SUITE_P(Phases, EnabledDuringAFrameTest, ::testing::ValuesIn(kEnableCases),
                         [](const auto& info) { return std::string(info.param.phase); });

}  // namespace
}  // namespace br::engine::test
