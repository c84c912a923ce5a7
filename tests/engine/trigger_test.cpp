// Trigger entry and exit from overlap reports: who receives them, and what switching an object or
// its collider off and on while it overlaps sends.
#include <gmock/gmock.h>

#include "engine/builtin_components.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reports overlaps to the world by hand and checks which components are told of entry and exit. A
// pair that can deliver does so inside beginOverlap or endOverlap; one switched off and on again
// during the overlap enters anew at the next physics step. The fixture builds a bus and a pad
// under a road, and the parameterised suite switches each of these, or a collider, off and on. A
// derived fixture adds a second trigger to show that pairs are kept apart.
class TriggerTest : public WorldTest {
protected:
    // Bus (Bus, BusOff disabled, collider)
    // Road
    //   Pad (Pad, PadSound, trigger collider)
    void SetUp() override {
        bus = &recorded("Bus");
        // Disabled before the world awakens it; its absence from the expected lists shows that
        // disabled components are passed over.
        recorder(*bus, "BusOff").setEnabled(false);
        busCollider = &world.addComponent<BoxColliderComponent>(*bus);
        road = &object("Road");
        pad = &recorded("Pad", road);
        recorder(*pad, "PadSound");
        padCollider = &world.addComponent<BoxColliderComponent>(*pad);
        world.awaken({bus, road});
        // Each object carries two recorders and a collider, so every component is visited and the
        // cast skips the colliders.
        for (SceneObject* o : {bus, pad})
            for (const auto& c : o->components())
                if (auto* r = dynamic_cast<Recorder*>(c.get())) r->journalFrameSteps = false;
        world.step();
        journal.clear();
    }
    // Leaves only entry and exit lines, so whatever else switching or destroying an object
    // journals does not disturb the comparisons.
    std::vector<std::string> triggerEntries() const {
        std::vector<std::string> out;
        for (const auto& e : journal.entries())
            if (e.find("OnTrigger") != std::string::npos) out.push_back(e);
        return out;
    }
    SceneObject *bus, *road, *pad;
    BoxColliderComponent *busCollider, *padCollider;
};

TEST_F(TriggerTest, EntryAndExitReachEveryEnabledComponentOfBothObjects) {
    world.beginOverlap(*bus, *pad);
    world.beginOverlap(*bus, *pad);  // reported twice, entered once
    EXPECT_THAT(journal.take(),
                ElementsAre("Bus:OnTriggerEnter(Pad)", "Pad:OnTriggerEnter(Bus)", "PadSound:OnTriggerEnter(Bus)"));
    world.runFrames(5);
    EXPECT_THAT(triggerEntries(), IsEmpty());
    world.endOverlap(*bus, *pad);
    EXPECT_THAT(journal.take(),
                ElementsAre("Bus:OnTriggerExit(Pad)", "Pad:OnTriggerExit(Bus)", "PadSound:OnTriggerExit(Bus)"));
    // The pair is already closed, so a repeated end report must send nothing.
    world.endOverlap(*bus, *pad);
    EXPECT_THAT(journal.entries(), IsEmpty());
}

// Each setter receives all three objects, so one signature serves every way of switching; the
// unused ones stay unnamed.
struct SwitchCase {
    const char* name;
    void (*set)(SceneObject& bus, SceneObject& road, SceneObject& pad, bool on);
};

class SwitchedOffWhileOverlappingTest : public TriggerTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void set(bool on) { GetParam().set(*bus, *road, *pad, on); }
};

// The overlap ends while one side is off, so switching it on again must bring neither a late exit
// nor a new entry.
TEST_P(SwitchedOffWhileOverlappingTest, SendsNoExitThenOrWhenTheOverlapEnds) {
    world.beginOverlap(*bus, *pad);
    journal.clear();
    set(false);
    world.runFrames(3);
    world.endOverlap(*bus, *pad);
    world.runFrames(3);
    set(true);
    world.runFrames(3);
    EXPECT_THAT(triggerEntries(), IsEmpty());
}

TEST_P(SwitchedOffWhileOverlappingTest, SwitchingBackOnWhileOverlappingSendsANewEntryAtThePhysicsStep) {
    world.beginOverlap(*bus, *pad);
    set(false);
    world.runFrames(3);
    journal.clear();
    set(true);
    EXPECT_THAT(triggerEntries(), IsEmpty());
    // A default frame of 1/60 s is shorter than the 0.02 s fixed step and may contain no physics
    // step, so this frame is made one fixed step long.
    world.step(kFixedStep);
    EXPECT_THAT(triggerEntries(),
                ElementsAre("Bus:OnTriggerEnter(Pad)", "Pad:OnTriggerEnter(Bus)", "PadSound:OnTriggerEnter(Bus)"));
    journal.clear();
    world.runFrames(3);
    // Having entered again, the pair owes an exit again.
    world.endOverlap(*bus, *pad);
    EXPECT_THAT(triggerEntries(),
                ElementsAre("Bus:OnTriggerExit(Pad)", "Pad:OnTriggerExit(Bus)", "PadSound:OnTriggerExit(Bus)"));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchedOffWhileOverlappingTest,
    ::testing::Values(
        SwitchCase{"BodyObject", [](SceneObject& b, SceneObject&, SceneObject&, bool on) { b.SetActive(on); }},
        SwitchCase{"TriggerObject", [](SceneObject&, SceneObject&, SceneObject& p, bool on) { p.SetActive(on); }},
        SwitchCase{"TriggerObjectsParent",
                   [](SceneObject&, SceneObject& r, SceneObject&, bool on) { r.SetActive(on); }},
        SwitchCase{"BodyCollider", [](SceneObject& b, SceneObject&, SceneObject&,
                                      bool on) { b.GetComponent<BoxColliderComponent>()->setEnabled(on); }},
        SwitchCase{"TriggerCollider", [](SceneObject&, SceneObject&, SceneObject& p,
                                         bool on) { p.GetComponent<BoxColliderComponent>()->setEnabled(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The begin report comes only once, while the collider is off, so the world has to remember it.
// The three entries are those of Bus, Pad and PadSound.
TEST_F(TriggerTest, OverlapBegunWhileSwitchedOffEntersOnceSwitchedOn) {
    padCollider->setEnabled(false);
    world.beginOverlap(*bus, *pad);
    world.runFrames(3);
    EXPECT_THAT(triggerEntries(), IsEmpty());
    padCollider->setEnabled(true);
    world.step(kFixedStep);
    EXPECT_EQ(triggerEntries().size(), 3u);
}

// Removal waits for the end of the frame, so PadSound, which comes after the handler that asks for
// it, still receives its entry. After the step `pad` dangles, and only padRef may be used.
TEST_F(TriggerTest, TriggerThatRemovesItselfOnEntrySendsNoExitAndIsGoneAtTheEndOfTheFrame) {
    const ObjectRef padRef = pad->ref();
    rec(*pad).onTriggerEnter = [this](Recorder& self, GameObject&) { world.destroy(self.gameObject()); };
    world.beginOverlap(*bus, *pad);
    world.step(kFixedStep);
    EXPECT_FALSE(padRef);
    world.runFrames(5);
    EXPECT_THAT(triggerEntries(),
                ElementsAre("Bus:OnTriggerEnter(Pad)", "Pad:OnTriggerEnter(Bus)", "PadSound:OnTriggerEnter(Bus)"));
    EXPECT_EQ(journal.count("Pad:OnDestroy"), 1);
}

// Bus is told first and switches the pad off in the middle of delivery. Neither side may get an
// exit afterwards; whether the pad still gets its entry is not checked.
TEST_F(TriggerTest, EntryHandlerThatDeactivatesTheOtherObjectGetsNoExitLater) {
    rec(*bus).onTriggerEnter = [](Recorder&, GameObject& other) { other.SetActive(false); };
    world.beginOverlap(*bus, *pad);
    EXPECT_FALSE(pad->activeSelf());
    world.step(kFixedStep);
    world.endOverlap(*bus, *pad);
    EXPECT_EQ(only(triggerEntries(), "Bus:OnTriggerExit").size(), 0u);
    EXPECT_EQ(only(triggerEntries(), "Pad:OnTriggerExit").size(), 0u);
}

// A second trigger beside the pad, so a body overlaps two at once.
class TwoTriggersTest : public TriggerTest {
protected:
    void SetUp() override {
        // Must come first: the kerb is attached to the road and overlaps the bus, both created
        // there.
        TriggerTest::SetUp();
        kerb = &recorded("Kerb", road);
        world.addComponent<BoxColliderComponent>(*kerb);
        rec(*kerb).journalFrameSteps = false;
        world.awaken({kerb});
        world.beginOverlap(*bus, *pad);
        world.beginOverlap(*bus, *kerb);
        journal.clear();
    }
    // The colon matters: "Bus:" does not match lines from BusOff.
    std::vector<std::string> busEntries() const { return only(triggerEntries(), "Bus:"); }
    SceneObject* kerb;
};

TEST_F(TwoTriggersTest, DeactivatingOneTriggerDropsOnlyItsOwnPair) {
    pad->SetActive(false);
    world.endOverlap(*bus, *pad);
    world.endOverlap(*bus, *kerb);
    EXPECT_THAT(busEntries(), ElementsAre("Bus:OnTriggerExit(Kerb)"));
    journal.clear();
    // This overlap begins while the pad is inactive, so its entry has to wait for the physics step
    // after it is switched on.
    world.beginOverlap(*bus, *pad);
    pad->SetActive(true);
    world.step(kFixedStep);
    EXPECT_THAT(busEntries(), ElementsAre("Bus:OnTriggerEnter(Pad)"));
}

TEST_F(TwoTriggersTest, RemovingOneTriggerLeavesTheOtherPairDelivering) {
    world.destroy(*pad);
    // Carries out the removal; from here on `pad` must not be used.
    world.step();
    EXPECT_THAT(triggerEntries(), IsEmpty());
    world.endOverlap(*bus, *kerb);
    EXPECT_THAT(busEntries(), ElementsAre("Bus:OnTriggerExit(Kerb)"));
    journal.clear();
    world.beginOverlap(*bus, *kerb);
    EXPECT_THAT(busEntries(), ElementsAre("Bus:OnTriggerEnter(Kerb)"));
}

TEST_F(TwoTriggersTest, RemovingTheBodyEndsEveryPairWithoutExit) {
    world.destroy(*bus);
    world.step();
    world.runFrames(3);
    EXPECT_THAT(triggerEntries(), IsEmpty());
    // A new body entering the pad shows that the removed bus left no stale pair behind to block
    // it.
    SceneObject& coach = recorded("Coach");
    world.awaken({&coach});
    world.beginOverlap(coach, *pad);
    EXPECT_THAT(only(triggerEntries(), "Pad:"), ElementsAre("Pad:OnTriggerEnter(Coach)"));
}

}  // namespace
}  // namespace br::engine::test
