// Removal at the end of the frame, handles reading absent afterwards, and removal, activation and
// creation from inside the steps the runtime is walking.
#include <gmock/gmock.h>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks when the lifecycle steps run, and on which objects, as objects are removed, switched off
// or created while the runtime is walking them. The fixture awakens Actor ahead of Bus and runs
// one frame, so a test starts with started objects and an empty journal. Most tests put a hook on
// a recorder, run a frame or two and then read the journal, the update counters or the handles.
// The root order test stands apart and builds a new world for each of its cases.
class RemovalTest : public WorldTest {
protected:
    // Actor (acts from its steps, first in every walk)
    // Bus
    //   Wheel
    void SetUp() override {
        actor = &recorded("Actor");
        rec(*actor).journalFrameSteps = false;
        bus = &recorded("Bus");
        wheel = &recorded("Wheel", bus);
        // Wheel is not passed: it awakens with its parent. Actor comes first so that what its
        // hooks do happens before Bus and Wheel get the same step.
        world.awaken({actor, bus});
        world.step();
        journal.clear();
    }
    // Runs `act` once, from the actor's per-frame step of the next frame.
    void actInNextUpdate(std::function<void()> act) {
        // The hook stays installed and `done` inside it makes later calls return at once. Clearing
        // onUpdate from within would destroy the closure while it runs. A second call to this
        // method before the frame replaces the first action.
        rec(*actor).onUpdate = [act = std::move(act), done = false](Recorder&) mutable {
            if (std::exchange(done, true)) return;
            act();
        };
    }
    SceneObject *actor, *bus, *wheel;
};

TEST_F(RemovalTest, RemovedObjectStaysUsableUntilTheEndOfTheFrameThenEveryHandleReadsAbsent) {
    const ObjectRef busRef = bus->ref(), wheelRef = wheel->ref();
    const Ref<Recorder> busRec(&rec(*bus)), wheelRec(&rec(*wheel));
    bool usableInAfterFrameStep = false;
    // LateUpdate of the frame in which Update asked for the removal: the handles to Bus and Wheel
    // and to their recorders must all still read present here.
    rec(*bus).onLateUpdate = [&](Recorder& self) {
        usableInAfterFrameStep = busRef && wheelRef && busRec && wheelRec && self.gameObject().activeInHierarchy();
    };
    actInNextUpdate([&] {
        world.destroy(*bus);
        world.destroy(*bus);  // asking twice removes once
    });
    world.step(kFixedStep);

    EXPECT_TRUE(usableInAfterFrameStep);
    // A removed object finishes its frame, LateUpdate included. Then OnDisable runs for parent and
    // child before OnDestroy runs for either, parent first both times. Actor is missing because
    // its frame steps are not journaled.
    EXPECT_THAT(journal.entries(), ElementsAre("Bus:FixedUpdate", "Wheel:FixedUpdate", "Bus:Update", "Wheel:Update",
                                               "Bus:LateUpdate", "Wheel:LateUpdate", "Bus:OnDisable", "Wheel:OnDisable",
                                               "Bus:OnDestroy", "Wheel:OnDestroy"));
    EXPECT_FALSE(busRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_EQ(busRec.get(), nullptr);
    EXPECT_EQ(wheelRec.get(), nullptr);
    EXPECT_EQ(world.findObject("Bus"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &rec(*actor));

    // New objects take the freed slots; the old handles still read absent.
    journal.clear();
    // An old handle must not take the new object in its slot for the one it was made for, so the
    // checks on the old handles are repeated once the slots are in use again.
    SceneObject& next = recorded("Next");
    SceneObject& nextChild = recorded("NextChild", &next);
    world.awaken({&next});
    EXPECT_FALSE(busRef);
    EXPECT_FALSE(wheelRef);
    EXPECT_EQ(busRec.get(), nullptr);
    EXPECT_EQ(wheelRec.get(), nullptr);
    EXPECT_TRUE(next.ref());
    EXPECT_EQ(Ref<Recorder>(&rec(nextChild)).get(), &rec(nextChild));
    world.runFrames(3);
}

// One state to bring Bus into before it is removed. `prepare` is a plain function pointer, so its
// lambdas can capture nothing and work on their arguments alone.
struct InactiveRemovalCase {
    const char* name;
    void (*prepare)(SceneObject& bus, Recorder& busRec);
    std::vector<std::string> steps;  // of the bus's recorder at removal
};

class InactiveRemovalTest : public RemovalTest, public ::testing::WithParamInterface<InactiveRemovalCase> {};

TEST_P(InactiveRemovalTest, RunsOnlyTheStepsThatMatchWhatTheComponentWentThrough) {
    const InactiveRemovalCase& tc = GetParam();
    tc.prepare(*bus, rec(*bus));
    // Preparing already runs OnDisable. Cleared here, the journal shows that the removal does not
    // run it a second time: OnDestroy is all that is left.
    journal.clear();
    world.destroy(*bus);
    world.step();
    EXPECT_THAT(only(journal.entries(), "Bus:"), ::testing::ElementsAreArray(tc.steps));
}

// Each name becomes part of a test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(States, InactiveRemovalTest,
                         ::testing::Values(InactiveRemovalCase{"Deactivated",
                                                               [](SceneObject& b, Recorder&) { b.SetActive(false); },
                                                               {"Bus:OnDestroy"}},
                                           InactiveRemovalCase{"ComponentDisabled",
                                                               [](SceneObject&, Recorder& r) { r.setEnabled(false); },
                                                               {"Bus:OnDestroy"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemovalTest, RemovingAnObjectThatWasNeverActivatedRunsNoStepAtAll) {
    SceneObject& dormant = recorded("Dormant");
    // Switched off before the awakening, so neither it nor its child ever gets Awake. Without
    // Awake there is no OnDestroy either.
    dormant.setActiveFlag(false);
    recorded("DormantChild", &dormant);
    world.awaken({&dormant});
    world.destroy(dormant);
    world.step();
    // The filter has no colon, so it takes in the entries of DormantChild as well.
    EXPECT_THAT(only(journal.entries(), "Dormant"), IsEmpty());
}

TEST_F(RemovalTest, DeactivatingALaterObjectDuringAWalkSkipsItsStep) {
    // Actor's Update comes first, so Bus and Wheel are switched off after their FixedUpdate but
    // before their Update. OnDisable runs at once, and both miss Update and LateUpdate of this
    // frame.
    actInNextUpdate([&] { bus->SetActive(false); });
    world.step();
    EXPECT_THAT(journal.entries(),
                ElementsAre("Bus:FixedUpdate", "Wheel:FixedUpdate", "Bus:OnDisable", "Wheel:OnDisable"));
}

TEST_F(RemovalTest, ObjectCreatedDuringAWalkIsCreatedAtOnceAndStepsFromTheNextFrame) {
    actInNextUpdate([&] {
        SceneObject& spawned = recorded("Spawned");
        world.awaken({&spawned});
        // Marks the moment awaken returned. Awake and OnEnable must already be in the journal by
        // then, while Start waits for the next frame.
        rec(*actor).note("spawned");
    });
    world.step();
    world.step();
    EXPECT_THAT(only(journal.entries(), "Spawned:"),
                ElementsAre("Spawned:Awake", "Spawned:OnEnable", "Spawned:Start", "Spawned:FixedUpdate",
                            "Spawned:Update", "Spawned:LateUpdate"));
    // indexOf gives -1 for a missing entry, which would pass this check too; the full list above
    // has already shown that OnEnable is there.
    EXPECT_LT(journal.indexOf("Spawned:OnEnable"), journal.indexOf("Actor:spawned"));
    EXPECT_EQ(rec(*world.findObject("Spawned")).updates, 1);
}

TEST_F(RemovalTest, ObjectThatRemovesItselfAndSpawnsItsReplacementDuringAWalk) {
    rec(*bus).onUpdate = [&](Recorder& self) {
        // SetUp ran frame 1, so the hook acts in frame 2, the first one below. It sits on the old
        // Bus; the replacement shares the name but has no hook and so does not replace itself in
        // turn.
        if (self.gameObject().name() != "Bus" || world.frameCount() != 2) return;
        world.destroy(self.gameObject());
        SceneObject& replacement = recorded("Bus");
        world.awaken({&replacement});
    };
    world.step();
    journal.clear();
    world.step();
    SceneObject* found = world.findObject("Bus");
    ASSERT_NE(found, nullptr);
    // Created in frame 2 and updated in frame 3 only. A count of two would mean that the walk in
    // progress had picked up the new object.
    EXPECT_EQ(rec(*found).updates, 1);
    // Actor and the new Bus. Wheel was a child of the old one and went with it.
    EXPECT_EQ(world.roots().size(), 2u);
}

TEST_F(RemovalTest, RemovalAskedForInADestructionStepHappensAtTheSameEndOfFrame) {
    SceneObject& cargo = recorded("Cargo");
    world.awaken({&cargo});
    // This request arrives while the frame's removals are already under way, and the single step
    // below must still carry it out, so the runtime has to go on until no request is left.
    rec(*bus).onDestroy = [&](Recorder&) { world.destroy(cargo); };
    const ObjectRef cargoRef = cargo.ref();
    actInNextUpdate([&] { world.destroy(*bus); });
    world.step();
    EXPECT_FALSE(cargoRef);
    EXPECT_EQ(journal.count("Cargo:OnDestroy"), 1);
}

TEST_F(RemovalTest, DisablingStepOfARemovedObjectMayActivateAnother) {
    SceneObject& ghost = recorded("Ghost");
    ghost.setActiveFlag(false);
    world.awaken({&ghost});
    rec(*bus).onDisable = [&](Recorder&) { ghost.SetActive(true); };
    actInNextUpdate([&] { world.destroy(*bus); });
    world.step();
    // Ghost becomes active during the removal at the end of the frame, when that frame's Update
    // walk is over. Its first update therefore falls in the next frame.
    EXPECT_TRUE(ghost.activeInHierarchy());
    world.step();
    EXPECT_EQ(rec(ghost).updates, 1);
}

TEST_F(RemovalTest, EveryObjectRemovedFromAnAfterFrameStepIncludingTheActor) {
    rec(*actor).onLateUpdate = [&](Recorder&) {
        // The loop can go over the live list of roots because destroy only notes the request; the
        // roots themselves leave at the end of the frame.
        for (const auto& root : world.roots()) world.destroy(*root);
    };
    world.step();
    EXPECT_THAT(world.roots(), IsEmpty());
    EXPECT_EQ(journal.count("Actor:OnDestroy"), 1);
    EXPECT_EQ(journal.count("Wheel:OnDestroy"), 1);
    world.runFrames(2);
}

std::string nodeName(int i) {
    std::string name = "N";
    name += std::to_string(i);
    return name;
}

// Whichever roots or children go, and however (removed at the end of a frame, or discarded
// unawakened), the rest keep their order.
TEST(RootOrder, WhatStaysKeepsItsOrderWhateverGoes) {
    // Indexes into six nodes, in the order their removal is asked for, so {0, 5, 3} asks for the
    // last one before one in the middle.
    const struct {
        const char* what;
        std::vector<int> going;
        bool discard;
    } cases[] = {
        {"the first", {0}, false},
        {"the last", {5}, false},
        {"one in the middle", {2}, false},
        {"first, last and middle", {0, 5, 3}, false},
        {"every one, last first", {5, 4, 3, 2, 1, 0}, false},
        {"discarded: some", {1, 4}, true},
        {"discarded: every one", {0, 1, 2, 3, 4, 5}, true},
    };
    // Every case runs twice: with the six nodes as roots, then as children of one parent.
    for (const bool children : {false, true}) {
        for (const auto& c : cases) {
            std::string trace = c.what;  // built by appending: GCC 12 warns falsely about a chain of +
            trace += children ? " (children)" : " (roots)";
            SCOPED_TRACE(trace);
            // Declared before the world that is given its address, so it is destroyed after it.
            RecordingLog log;
            World world(Services{.log = &log});
            SceneObject* parent = children ? &world.createObject("Parent") : nullptr;
            std::vector<SceneObject*> made;
            for (int i = 0; i < 6; ++i) made.push_back(&world.createObject(nodeName(i), parent));
            std::vector<SceneObject*> going;
            for (int i : c.going) going.push_back(made[static_cast<size_t>(i)]);
            if (c.discard) {
                // Takes nodes that were never awakened, and they are gone when it returns: no
                // frame runs before the order is checked.
                world.discard(going);
            } else {
                if (parent)
                    world.awaken({parent});
                else
                    world.awaken(made);
                for (SceneObject* g : going) world.destroy(*g);
                world.step();
            }
            std::vector<std::string> expected, left;
            for (int i = 0; i < 6; ++i)
                if (std::find(c.going.begin(), c.going.end(), i) == c.going.end()) expected.push_back(nodeName(i));
            if (parent) {
                for (const auto& child : parent->children()) left.push_back(child->name());
            } else {
                for (const auto& root : world.roots()) left.push_back(root->name());
            }
            EXPECT_EQ(left, expected);
        }
    }
}

}  // namespace
}  // namespace br::engine::test
