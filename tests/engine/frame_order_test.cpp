// The phases of one frame in their order, and how many physics steps a frame runs.
#include <gmock/gmock.h>

#include <vector>

#include "fake_scene_source.h"
#include "sequences.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class FrameOrderTest : public WorldTest {};

// Journals its physics steps; on the first one of frame `overlapFrame` it reports an overlap.
class JournalingPhysics final : public PhysicsStep {
public:
    JournalingPhysics(World& world, Journal& journal, long long overlapFrame)
        : world_(world), journal_(journal), overlapFrame_(overlapFrame) {}
    // An empty result reports no hit, whatever is swept.
    std::optional<float> sweepSphere(const SphereSweep&) const override { return std::nullopt; }
    void step(PhysicsScene& scene, float seconds) override {
        journal_.add("physics:step");
        // The step length is fixed at 0.02 s, however long the frame is or however many steps it
        // runs.
        EXPECT_FLOAT_EQ(seconds, 0.02f);
        // A frame can run several steps, so reported_ keeps the overlap from beginning twice.
        // Without both objects, or with a frame number that is never reached such as -1, nothing
        // is reported.
        if (world_.frameCount() == overlapFrame_ && body && trigger && !reported_) {
            reported_ = true;
            scene.overlapBegan(body->ref(), trigger->ref());
        }
    }
    // Filled in after construction, because the test creates its objects later than the physics.
    GameObject* body = nullptr;
    GameObject* trigger = nullptr;

private:
    World& world_;
    Journal& journal_;
    long long overlapFrame_;
    bool reported_ = false;
};

TEST_F(FrameOrderTest, PhasesRunInTheOrderOfTheFrameContract) {
    FakeSceneSource scenes;
    // The builder only creates the object and returns it as a root. It runs when the load is
    // carried out in frame 2, and the world then awakens what it returned.
    scenes.add(1, [this](World&) {
        std::vector<SceneObject*> roots{&recorded("New")};
        return roots;
    });
    world.setSceneSource(&scenes);
    JournalingPhysics physics(world, journal, 2);
    world.setPhysics(&physics);

    SceneObject& keeper = object("Keeper");
    Recorder& a = recorder(keeper, "A");
    // Keeps Keeper and its children through the load in frame 2, so that Old alone is torn down at
    // the start of that frame.
    keeper.keepAcrossSceneLoads();
    SceneObject& zone = recorded("Zone", &keeper);
    SceneObject& doomed = recorded("Doomed", &keeper);
    SceneObject& old = recorded("Old");
    // Silences the per-frame entries of these three, leaving A and New to mark those phases. Their
    // creation, trigger and removal entries still appear.
    for (SceneObject* o : {&zone, &doomed, &old}) rec(*o).journalFrameSteps = false;
    physics.body = &keeper;
    physics.trigger = &zone;
    world.awaken({&keeper, &old});

    // Everything of frame 2 is asked for during frame 1, except what drains later in the same frame.
    a.onUpdate = [&](Recorder& self) {
        if (world.frameCount() == 1) {
            world.LoadScene(1);
            // Pointer events and delayed calls come before Update within a frame, so asking for
            // them from Update puts them off to the next frame, even with a delay of 0.
            world.queuePointerEvent([&] { journal.add("pointer event"); });
            self.Invoke("Ping", 0);
            self.StartSequence(waitThenRun(0, [&] { journal.add("timed sequence"); }));
        } else if (world.frameCount() == 2) {
            // The queue is drained after Update, so this still runs in frame 2.
            world.post([&] { journal.add("main-thread queue"); });
            // Destroying only marks the object here: its OnDisable and OnDestroy must come last,
            // after drawing.
            world.destroy(doomed);
        }
    };
    world.step();
    // Drops the creation steps and the whole of frame 1, so the list below is frame 2 alone.
    journal.clear();
    world.setDrawHook([&] { journal.add("drawing"); });
    world.step();

    EXPECT_THAT(
        journal.entries(),
        ElementsAre(
            // pending scene load: the old scene goes, the new one is created and enabled
            "Old:OnDisable", "Old:OnDestroy", "New:Awake", "New:OnEnable",
            // first-frame steps
            "New:Start",
            // one fixed step: physics-step callbacks, the physics engine, trigger callbacks
            "A:FixedUpdate", "New:FixedUpdate", "physics:step", "A:OnTriggerEnter(Zone)", "Zone:OnTriggerEnter(Keeper)",
            // pointer events, delayed calls, per-frame steps, sequences, main-thread queue
            "pointer event", "A:Ping", "A:Update", "New:Update", "timed sequence", "main-thread queue",
            // after-frame steps, drawing, end-of-frame removal
            "A:LateUpdate", "New:LateUpdate", "drawing", "Doomed:OnDisable", "Doomed:OnDestroy"));
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
}

TEST_F(FrameOrderTest, EachFixedStepRunsItsCallbacksThenPhysicsThenTriggers) {
    JournalingPhysics physics(world, journal, -1);
    world.setPhysics(&physics);
    SceneObject& o = recorded("O");
    world.awaken({&o});
    // One frame of three step lengths: the fixed callbacks and physics alternate three times,
    // while Update and LateUpdate run once.
    world.step(3 * kFixedStep);
    EXPECT_THAT(journal.entries(),
                ElementsAre("O:Awake", "O:OnEnable", "O:Start", "O:FixedUpdate", "physics:step", "O:FixedUpdate",
                            "physics:step", "O:FixedUpdate", "physics:step", "O:Update", "O:LateUpdate"));
}

struct FixedStepCase {
    const char* name;
    Flicks frameTime;
    float timeScale;
    // One entry for each frame, so its length also sets how many frames the case runs.
    std::vector<int> stepsPerFrame;
};

class FixedStepCountTest : public WorldTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedStepCountTest, AccumulatesScaledFrameTimeIntoWholeStepsUpToAThirdOfASecond) {
    const FixedStepCase& tc = GetParam();
    SceneObject& o = recorded("O");
    rec(o).journalFrameSteps = false;
    world.awaken({&o});
    world.setTimeScale(tc.timeScale);
    std::vector<int> counted;
    for (size_t i = 0; i < tc.stepsPerFrame.size(); ++i) {
        // The counter runs on over the whole test, so each frame's share is the difference.
        const int before = rec(o).fixedUpdates;
        world.step(tc.frameTime);
        counted.push_back(rec(o).fixedUpdates - before);
    }
    EXPECT_THAT(counted, ElementsAreArray(tc.stepsPerFrame));
}

constexpr Flicks kSecond = kFlicksPerSecond;

// Time left over carries into the next frame. At 60 fps a frame adds 16.7 ms: the first runs no
// step, the second reaches 33.3 ms, runs one and keeps 13.3 ms. The cap covers the leftover as
// well: if it limited only the new time, the second long frame would have 13.3 + 333.3 ms and run
// 17 steps, not 16. It also applies after scaling, as the last case shows, where a third of a
// second at triple speed still gives 16.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FixedStepCountTest,
                         ::testing::Values(FixedStepCase{"At60Fps", kSecond / 60, 1, {0, 1, 1, 1, 1, 1, 0, 1}},
                                           FixedStepCase{"At50Fps", kSecond / 50, 1, {1, 1, 1, 1}},
                                           FixedStepCase{"At30Fps", kSecond / 30, 1, {1, 2, 2, 1, 2}},
                                           FixedStepCase{"At20Fps", kSecond / 20, 1, {2, 3, 2, 3}},
                                           FixedStepCase{"At4Fps", kSecond / 4, 1, {12, 13, 12, 13}},
                                           FixedStepCase{"ZeroFrameTime", 0, 1, {0, 0}},
                                           FixedStepCase{
                                               "LongFramesAreCappedAtAThirdOfASecond", kSecond, 1, {16, 16, 16, 16}},
                                           FixedStepCase{"DoubleTimeScale", kSecond / 60, 2, {1, 2, 2, 1, 2}},
                                           FixedStepCase{"HalfTimeScale", kSecond / 30, 0.5f, {0, 1, 1, 1, 1, 1, 0, 1}},
                                           FixedStepCase{"ZeroTimeScale", kSecond / 60, 0, {0, 0, 0, 0}},
                                           FixedStepCase{"FastTimeScaleIsCappedToo", kSecond / 3, 3, {16, 16, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br::engine::test
