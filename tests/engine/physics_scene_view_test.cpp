// What a physics step sees of the scene: the colliders, bodies and vehicles that take part now,
// and its overlap reports delivered as trigger callbacks once it returns.
#include <gmock/gmock.h>

#include <functional>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"
#include "platform/physics_step.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives a world with a scripted physics step and checks what that step is shown. The fixture
// builds a small scene and runs one frame, so a test starts with the first record already taken
// and the building of the scene already reported. A test then changes the scene, runs a frame and
// compares the names ScriptedPhysics wrote down, which the next step overwrites. Overlaps go the
// other way: a test's `act` reports them to the scene from inside the step, and the recorders'
// journal shows the callbacks that follow.
class PlainBody final : public Rigidbody {
public:
    const char* typeName() const override { return kTypeName; }
    float mass() const override { return 1; }
    void setMass(float) override {}
    unsigned freezes() const override { return 0; }
    void setFreezes(unsigned) override {}
    Vec3 velocity() const override { return {}; }
    void setVelocity(Vec3) override {}
    bool takeVelocityRequest(Vec3&) override { return false; }
    void reportVelocity(Vec3) override {}
    bool canSleep() const override { return true; }
};

// Runs `act` in each step and keeps the names of the objects of what it was shown.
class ScriptedPhysics final : public PhysicsStep {
public:
    std::optional<float> sweepSphere(const SphereSweep&) const override { return std::nullopt; }
    // The lists are filled before `act` runs, so nothing `act` does shows up in the record of the
    // same step. Names are copied, not pointers kept, because a test may read them after the
    // objects are gone.
    void step(PhysicsScene& scene, float) override {
        colliders.clear();
        bodies.clear();
        vehicles.clear();
        for (auto* c : scene.colliders()) colliders.push_back(c->gameObject().name());
        for (auto* b : scene.bodies()) bodies.push_back(b->gameObject().name());
        for (auto* v : scene.vehicles()) vehicles.push_back(v->gameObject().name());
        journalled = scene.changesJournalled();
        changed.clear();
        for (const ObjectRef& o : scene.changedObjects()) changed.push_back(o ? o->name() : "(gone)");
        if (act) act(scene);
        // One use per setting: a later step in the same test runs no action unless the test sets
        // `act` again.
        act = nullptr;
    }
    // The result tells the world whether the changes were taken in. After true the next step lists
    // only what changed since; after false it lists these again, ahead of the newer ones.
    bool prepare(PhysicsScene& scene) override {
        ++preparations;
        prepared.clear();
        for (const ObjectRef& o : scene.changedObjects()) prepared.push_back(o ? o->name() : "(gone)");
        return takesAhead;
    }
    bool takesAhead = true;
    int preparations = 0;
    std::vector<std::string> prepared;
    std::function<void(PhysicsScene&)> act;
    std::vector<std::string> colliders, bodies, vehicles;
    bool journalled = false;
    std::vector<std::string> changed;
};

class PhysicsSceneViewTest : public WorldTest {
protected:
    // Bus (collider, body, vehicle)
    //   Door (collider)
    // Pad (Pad, trigger collider)
    // Kerb (collider switched off)
    // Shed, inactive (collider, body)
    void SetUp() override {
        // Plugged in before the scene is built, so that its first step falls in this SetUp. A step
        // plugged in later starts with a journal that does not reach back.
        world.setPhysics(&physics);
        bus = &recorded("Bus");
        busCollider = &world.addComponent<BoxColliderComponent>(*bus);
        world.addComponent<PlainBody>(*bus);
        world.addComponent<null::KinematicVehicle>(*bus);
        world.addComponent<BoxColliderComponent>(object("Door", bus));
        pad = &recorded("Pad");
        world.addComponent<BoxColliderComponent>(*pad);
        SceneObject& kerb = object("Kerb");
        // Switched off before the awakening, so no step ever lists Kerb; Shed's collider and body
        // stay out in the same way through its inactive object.
        world.addComponent<BoxColliderComponent>(kerb).setEnabled(false);
        SceneObject& shed = object("Shed");
        world.addComponent<BoxColliderComponent>(shed);
        world.addComponent<PlainBody>(shed);
        shed.setActiveFlag(false);
        world.awaken({bus, pad, &kerb, &shed});
        // With the frame steps silenced, the journal of a later frame holds just the trigger
        // callbacks, which the overlap tests compare in full.
        for (SceneObject* o : {bus, pad}) rec(*o).journalFrameSteps = false;
        world.step(kFixedStep);
        journal.clear();
    }
    ScriptedPhysics physics;
    SceneObject *bus, *pad;
    BoxColliderComponent* busCollider;
};

TEST_F(PhysicsSceneViewTest, ShowsWhatIsEnabledOnActiveObjectsInSceneOrderAsOfEachStep) {
    EXPECT_THAT(physics.colliders, ElementsAre("Bus", "Door", "Pad"));
    EXPECT_THAT(physics.bodies, ElementsAre("Bus"));
    EXPECT_THAT(physics.vehicles, ElementsAre("Bus"));

    // Two ways out of the list: Bus loses only its collider while its object stays active, which
    // is why its child Door remains; Pad goes with its whole object.
    busCollider->setEnabled(false);
    pad->SetActive(false);
    world.step(kFixedStep);
    EXPECT_THAT(physics.colliders, ElementsAre("Door"));

    // What a step's own callbacks switch is seen by the physics of that same step.
    bus->SetActive(false);
    // Bus is off when the frame begins and Pad's fixed step switches it on before the physics
    // runs. Door and the body of Bus are therefore listed, but not the collider of Bus, which is
    // still disabled from above.
    rec(*pad).onFixedUpdate = [this](Recorder&) { bus->SetActive(true); };
    pad->SetActive(true);
    world.step(kFixedStep);
    EXPECT_THAT(physics.colliders, ElementsAre("Door", "Pad"));
    EXPECT_THAT(physics.bodies, ElementsAre("Bus"));
}

TEST_F(PhysicsSceneViewTest, EachStepNamesOnceEveryObjectChangedSinceThePreviousOne) {
    // The frame in SetUp used up the changes made while building the scene, so this step has a
    // complete journal with nothing in it.
    world.step(kFixedStep);
    EXPECT_TRUE(physics.journalled);
    EXPECT_THAT(physics.changed, IsEmpty());

    SceneObject& door = *static_cast<SceneObject*>(bus->find("Door"));
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> named;
    };
    // The cases run in this order on one scene that is not reset between them. Switching off Bus
    // comes last because it leaves Door inactive too.
    const std::vector<Case> cases = {
        {"moved twice",
         [&] {
             pad->setPosition({1, 0, 0});
             // A quaternion of unit length: 0.6² + 0.8² = 1. Together with the move it makes two
             // changes to Pad, which must still give one name.
             pad->setRotation({0, 0.6f, 0, 0.8f});
         },
         {"Pad"}},
        {"scaled",
         [&] {
             pad->setLocalScale({2, 2, 2});
         },
         {"Pad"}},
        {"layer", [&] { pad->setLayer(4); }, {"Pad"}},
        {"collider resized",
         [&] {
             busCollider->setSize({3, 3, 3});
         },
         {"Bus"}},
        {"collider switched off", [&] { door.GetComponent<BoxColliderComponent>()->setEnabled(false); }, {"Door"}},
        {"collider added", [&] { world.addComponent<BoxColliderComponent>(door); }, {"Door"}},
        {"deactivated with its child", [&] { bus->SetActive(false); }, {"Bus", "Door"}},
    };
    for (const Case& c : cases) {
        c.change();
        // Each step uses up the changes it names, so the next case starts from an empty list and
        // sees its own change alone.
        world.step(kFixedStep);
        EXPECT_TRUE(physics.journalled) << c.what;
        EXPECT_EQ(physics.changed, c.named) << c.what;
    }
    // A removed object stays until its frame ends; the step after names it, reading as absent.
    world.destroy(*pad);
    world.step(kFixedStep);
    EXPECT_THAT(physics.changed, IsEmpty());
    world.step(kFixedStep);
    EXPECT_THAT(physics.changed, ElementsAre("(gone)"));
}

TEST_F(PhysicsSceneViewTest, APhysicsStepPluggedInLaterIsToldTheJournalMissedWhatCameBefore) {
    ScriptedPhysics later;
    // With no physics plugged in, the move to x = 5 has no step to be reported to.
    world.setPhysics(nullptr);
    pad->setPosition({5, 0, 0});
    world.setPhysics(&later);
    world.step(kFixedStep);
    // False means the list of changes is incomplete, so a physics step must read the whole scene
    // instead of relying on it. From the next step on the list is enough, and it names Pad for the
    // move to x = 6.
    EXPECT_FALSE(later.journalled);
    pad->setPosition({6, 0, 0});
    world.step(kFixedStep);
    EXPECT_TRUE(later.journalled);
    EXPECT_THAT(later.changed, ElementsAre("Pad"));
}

TEST_F(PhysicsSceneViewTest, OverlapsReportedInAStepAreDeliveredWhenItReturns) {
    physics.act = [this](PhysicsScene& scene) {
        scene.overlapBegan(bus->ref(), pad->ref());
        // Checked inside the step, right after the report: no handler has run yet, so handlers
        // cannot change the scene while the physics is still working on it.
        EXPECT_THAT(journal.entries(), IsEmpty());
    };
    world.step(kFixedStep);
    // The object named first in the report hears of it first. Taking the entries also empties the
    // journal, so the check below sees the exits alone.
    EXPECT_THAT(journal.take(), ElementsAre("Bus:OnTriggerEnter(Pad)", "Pad:OnTriggerEnter(Bus)"));

    const ObjectRef gone = object("Gone").ref();
    world.destroy(*gone.get());
    // A removal takes effect at the end of a frame; this one makes `gone` read absent before it is
    // reported.
    world.step(0);
    physics.act = [&](PhysicsScene& scene) {
        scene.overlapBegan(bus->ref(), gone);  // a removed object is ignored
        scene.overlapEnded(bus->ref(), pad->ref());
    };
    world.step(kFixedStep);
    EXPECT_THAT(journal.take(), ElementsAre("Bus:OnTriggerExit(Pad)", "Pad:OnTriggerExit(Bus)"));
}

// A level switched on in a frame's play changes many objects at once: the physics engine is handed
// them at the end of that frame, and the next step sees only what changed after. An engine that
// does not take them in ahead still finds every one, removed ones too, in the next step.
TEST_F(PhysicsSceneViewTest, ManyChangesInAFrameAreHandedOverBeforeTheNextStep) {
    constexpr int kCoins = 100;
    for (const bool takesAhead : {true, false}) {
        SCOPED_TRACE(takesAhead ? "taken in ahead" : "left to the step");
        physics.takesAhead = takesAhead;
        // The previous round left this at one, so it has to start again from zero.
        physics.preparations = 0;
        SceneObject& level = object("Level");
        for (int i = 0; i < kCoins; ++i)
            world.addComponent<BoxColliderComponent>(object("Coin" + std::to_string(i), &level)).setTrigger(true);
        SceneObject& doomed = object("Doomed");
        // Inactive while awakened, so that one SetActive during play changes 101 objects together:
        // Level and its 100 coins.
        level.setActiveFlag(false);
        world.awaken({&level, &doomed});
        world.step(kFixedStep);
        EXPECT_EQ(physics.preparations, 0) << "a frame of few changes is left to its step";

        // Update runs after the frame's physics, so these changes are too late for that step and
        // are still waiting when the frame ends.
        rec(*pad).onUpdate = [&](Recorder&) {
            level.SetActive(true);
            world.destroy(doomed);
        };
        world.step(kFixedStep);
        // The hook refers to `doomed`, which no longer exists after the frame above, so it must
        // not run again.
        rec(*pad).onUpdate = nullptr;
        ASSERT_EQ(physics.preparations, 1);
        std::vector<std::string> expected = {"Level"};
        for (int i = 0; i < kCoins; ++i) expected.push_back("Coin" + std::to_string(i));
        // The removed object already reads absent here: the hand-over comes after the frame's
        // removals.
        expected.push_back("(gone)");
        EXPECT_EQ(physics.prepared, expected);

        pad->setPosition({2, 0, 0});
        world.step(kFixedStep);
        EXPECT_TRUE(physics.journalled);
        if (takesAhead) {
            EXPECT_THAT(physics.changed, ElementsAre("Pad"));
        } else {
            // Left to the step, the 102 names handed over before come first and Pad follows, 103
            // in all.
            expected.push_back("Pad");
            EXPECT_EQ(physics.changed, expected);
        }
        // Takes the coins away again, so the second round can build a level with the same names.
        world.destroy(level);
        world.step(kFixedStep);
    }
}

}  // namespace
}  // namespace br::engine::test
