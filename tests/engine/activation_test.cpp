// Activation and deactivation run their steps inside the call; deactivation stops the sequences of
// the deactivated components, disabling one component does not, and delayed calls outlive both.
#include <gmock/gmock.h>

#include "sequences.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ActivationTest : public WorldTest {
protected:
    // Actor (acts from its steps)
    // Panel (P)  inactive
    //   Item (I, Ix disabled)
    void SetUp() override {
        actor = &recorded("Actor");
        rec(*actor).journalFrameSteps = false;
        panel = &recorded("Panel");
        panel->setActiveFlag(false);
        item = &recorded("Item", panel);
        recorder(*item, "Ix").setEnabled(false);
        world.awaken({actor, panel});
        world.step();
        journal.clear();
    }
    SceneObject *actor, *panel, *item;
};

TEST_F(ActivationTest, ActivationFromInsideAnotherComponentsStepRunsEnablingStepsBeforeTheCallReturns) {
    rec(*actor).onUpdate = [&](Recorder& self) {
        if (panel->activeSelf()) return;
        self.note("activating");
        panel->SetActive(true);
        self.note("activated");
    };
    world.step();
    EXPECT_THAT(journal.take(), ElementsAre("Actor:activating", "Panel:Awake", "Panel:OnEnable", "Item:Awake",
                                            "Item:OnEnable", "Ix:Awake", "Actor:activated"));
}

TEST_F(ActivationTest, DeactivationFromInsideAStepRunsDisablingStepsOfTheSubtreeBeforeTheCallReturns) {
    panel->SetActive(true);
    rec(*panel).journalFrameSteps = rec(*item).journalFrameSteps = false;
    world.step();
    journal.clear();
    rec(*actor).onUpdate = [&](Recorder& self) {
        if (!panel->activeSelf()) return;
        self.note("deactivating");
        panel->SetActive(false);
        self.note("deactivated");
    };
    world.step();
    // The disabled component has no disabling step to run; nothing of the panel updates after.
    EXPECT_THAT(journal.take(),
                ElementsAre("Actor:deactivating", "Panel:OnDisable", "Item:OnDisable", "Actor:deactivated"));
    EXPECT_EQ(rec(*panel).updates, 1);
    EXPECT_EQ(rec(*item).updates, 1);
    EXPECT_EQ(rec(*panel).lateUpdates, 1);
    EXPECT_FALSE(item->activeInHierarchy());
    EXPECT_TRUE(item->activeSelf());
}

TEST_F(ActivationTest, SettingTheSameStateAgainRunsNothing) {
    actor->SetActive(true);
    panel->SetActive(false);
    EXPECT_THAT(journal.entries(), IsEmpty());
}

TEST_F(ActivationTest, DeactivationStopsSequencesOfEveryComponentInTheSubtree) {
    panel->SetActive(true);
    int freed = 0;
    Recorder& disabled = *static_cast<Recorder*>(item->component(1));
    rec(*panel).StartSequence(ticking(rec(*panel), 0.1f, "P", &freed));
    rec(*item).StartSequence(ticking(rec(*item), 0.1f, "I", &freed));
    // A disabled component on an active object can host a sequence too; it is stopped as well.
    disabled.StartSequence(ticking(disabled, 0.1f, "Ix", &freed));
    world.runFrames(7);
    EXPECT_EQ(journal.count("Panel:P:tick"), 1);
    EXPECT_EQ(journal.count("Item:I:tick"), 1);
    EXPECT_EQ(journal.count("Ix:Ix:tick"), 1);

    panel->SetActive(false);
    EXPECT_EQ(freed, 3);  // freed inside the call
    journal.clear();
    panel->SetActive(true);
    world.runFrames(60);
    for (const auto& e : journal.entries()) EXPECT_EQ(e.find("tick"), std::string::npos) << e;
    EXPECT_EQ(freed, 3);
}

TEST_F(ActivationTest, DisablingAComponentAloneKeepsItsSequencesRunning) {
    panel->SetActive(true);
    rec(*panel).journalFrameSteps = false;
    journal.clear();
    int freed = 0;
    Recorder& host = rec(*item);
    host.StartSequence(waitThenNote(host, 0.5f, "S", &freed));
    host.setEnabled(false);
    EXPECT_THAT(journal.take(), ElementsAre("Item:S:begin", "Item:OnDisable"));
    world.runFrames(30);
    EXPECT_THAT(only(journal.entries(), "Item:"), ElementsAre("Item:S:resumed"));
    EXPECT_EQ(freed, 1);
}

TEST_F(ActivationTest, DelayedCallsSurviveDeactivationOfTheirHost) {
    panel->SetActive(true);
    rec(*item).Invoke("Ping", 0.5f);
    world.step();
    panel->SetActive(false);
    journal.clear();
    world.runFrames(29);
    EXPECT_THAT(journal.entries(), ElementsAre("Item:Ping"));
}

TEST_F(ActivationTest, EnablingStepMayDeactivateItsOwnObject) {
    // The rest of the subtree is not enabled once the object has gone inactive again.
    rec(*panel).onEnable = [&](Recorder&) { panel->SetActive(false); };
    panel->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAre("Panel:Awake", "Panel:OnEnable", "Panel:OnDisable"));
    EXPECT_FALSE(panel->activeSelf());
    rec(*panel).onEnable = nullptr;
    panel->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAre("Panel:OnEnable", "Item:Awake", "Item:OnEnable", "Ix:Awake"));
}

}  // namespace
}  // namespace br::engine::test
