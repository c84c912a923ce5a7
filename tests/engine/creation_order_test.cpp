// Creation and enabling steps over a freshly built hierarchy, and the creation step of objects that
// start inactive.
#include <gmock/gmock.h>

#include <utility>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Root (R1, R2)            two components, component by component
//   A (A)
//     A1 (A1)
//   B (B)  inactive
//     B1 (B1)
//   C (C, Cx disabled)
// Second (S)
// Third (T)  inactive
class CreationOrderTest : public WorldTest {
protected:
    void SetUp() override {
        root = &object("Root");
        recorder(*root, "R1");
        recorder(*root, "R2");
        a = &recorded("A", root);
        a1 = &recorded("A1", a);
        b = &recorded("B", root);
        b->setActiveFlag(false);
        b1 = &recorded("B1", b);
        c = &recorded("C", root);
        recorder(*c, "Cx").setEnabled(false);
        second = &recorded("S");
        third = &recorded("T");
        third->setActiveFlag(false);
    }
    void awakenAll() { world.awaken({root, second, third}); }

    SceneObject *root, *a, *a1, *b, *b1, *c, *second, *third;
};

TEST_F(CreationOrderTest, ParentsBeforeChildrenInFileOrderComponentByComponent) {
    awakenAll();
    EXPECT_THAT(journal.entries(),
                ElementsAre("R1:Awake", "R1:OnEnable", "R2:Awake", "R2:OnEnable", "A:Awake", "A:OnEnable", "A1:Awake",
                            "A1:OnEnable", "C:Awake", "C:OnEnable", "Cx:Awake", "S:Awake", "S:OnEnable"));
}

TEST_F(CreationOrderTest, EveryCreationStepOfALoadPrecedesEveryFirstFrameStep) {
    // A creation step that activates another part of the scene still belongs to the load.
    rec(*a).onAwake = [&](Recorder&) { third->SetActive(true); };
    awakenAll();
    EXPECT_EQ(journal.count("T:Awake"), 1);
    const auto load = journal.take();
    for (const auto& e : load) EXPECT_EQ(e.find(":Start"), std::string::npos) << e;

    world.step();
    const auto first = journal.take();
    ASSERT_EQ(first.size(), 21u);
    EXPECT_THAT(std::vector<std::string>(first.begin(), first.begin() + 7),
                UnorderedElementsAre("R1:Start", "R2:Start", "A:Start", "A1:Start", "C:Start", "S:Start", "T:Start"));
}

TEST_F(CreationOrderTest, LoadOfASceneBuiltOnTheFlyRunsCreationStepsBeforeItsFirstFrameSteps) {
    awakenAll();
    world.step();
    journal.clear();
    // A component of a running scene builds more objects during a step, as a spawner does.
    bool spawned = false;
    rec(*a).onUpdate = [&](Recorder&) {
        if (std::exchange(spawned, true)) return;
        SceneObject& s = recorded("Spawned");
        recorded("SpawnedChild", &s);
        world.awaken({&s});
    };
    world.step();
    world.step();
    EXPECT_THAT(only(journal.entries(), "Spawned"),
                ElementsAre("Spawned:Awake", "Spawned:OnEnable", "SpawnedChild:Awake", "SpawnedChild:OnEnable",
                            "Spawned:Start", "SpawnedChild:Start", "Spawned:FixedUpdate", "SpawnedChild:FixedUpdate",
                            "Spawned:Update", "SpawnedChild:Update", "Spawned:LateUpdate", "SpawnedChild:LateUpdate"));
}

struct InactiveCase {
    const char* name;
    const char* activate;                // path of the object to activate
    std::vector<std::string> firstTime;  // steps of its first activation
    std::vector<std::string> again;      // steps after a deactivation and a second activation
};

class InactiveObjectTest : public CreationOrderTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveObjectTest, GetsItsCreationStepAtItsFirstActivationOnly) {
    const InactiveCase& tc = GetParam();
    awakenAll();
    world.step();
    journal.clear();
    EXPECT_EQ(journal.count("B:Awake") + journal.count("B1:Awake") + journal.count("T:Awake"), 0);

    SceneObject* target = world.findObject(tc.activate);
    ASSERT_NE(target, nullptr);
    target->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAreArray(tc.firstTime));

    target->SetActive(false);
    journal.clear();
    target->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAreArray(tc.again));
}

INSTANTIATE_TEST_SUITE_P(Cases, InactiveObjectTest,
                         ::testing::Values(InactiveCase{"InactiveRoot", "T", {"T:Awake", "T:OnEnable"}, {"T:OnEnable"}},
                                           InactiveCase{"InactiveChildOfActiveParent",
                                                        "Root/B",
                                                        {"B:Awake", "B:OnEnable", "B1:Awake", "B1:OnEnable"},
                                                        {"B:OnEnable", "B1:OnEnable"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreationOrderTest, ActiveChildOfAnInactiveParentWaitsForTheParent) {
    awakenAll();
    EXPECT_EQ(journal.count("B1:Awake"), 0);
    journal.clear();
    // Deactivating and activating the child alone changes nothing while the parent is inactive.
    b1->SetActive(false);
    b1->SetActive(true);
    EXPECT_THAT(journal.entries(), IsEmpty());
    b->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAre("B:Awake", "B:OnEnable", "B1:Awake", "B1:OnEnable"));
}

TEST_F(CreationOrderTest, DisabledComponentGetsItsEnablingStepWhenEnabled) {
    awakenAll();
    world.step();
    journal.clear();
    Recorder& cx = *static_cast<Recorder*>(c->component(1));
    cx.journalFrameSteps = true;
    cx.setEnabled(true);
    EXPECT_THAT(journal.take(), ElementsAre("Cx:OnEnable"));  // created already, at the load
    world.step();
    EXPECT_THAT(only(journal.take(), "Cx"), ElementsAre("Cx:Start", "Cx:FixedUpdate", "Cx:Update", "Cx:LateUpdate"));
}

TEST_F(CreationOrderTest, DisabledComponentOnAnInactiveObjectIsCreatedAtActivationAndStaysQuiet) {
    Recorder& quiet = recorder(*b, "Bx");
    quiet.setEnabled(false);
    awakenAll();
    journal.clear();
    b->SetActive(true);
    EXPECT_THAT(journal.take(), ElementsAre("B:Awake", "B:OnEnable", "Bx:Awake", "B1:Awake", "B1:OnEnable"));
}

}  // namespace
}  // namespace br::engine::test
