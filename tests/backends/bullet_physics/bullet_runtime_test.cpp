// The Bullet physics step driven by the runtime: components mirrored into the world, poses both ways,
// trigger callbacks to both objects, freezes and velocity, the vehicle controller, determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "backends/bullet_physics/bullet_world.h"
#include "engine/builtin_components.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace br::test {
namespace {

using engine::BoxColliderComponent;
using engine::RigidbodyComponent;
using engine::SceneObject;

// Writes "enter OTHER" and "exit OTHER" lines, and counts its physics steps.
class TouchLog final : public Component {
public:
    BR_COMPONENT_TYPE("TouchLog")
    void OnTriggerEnter(GameObject& other) override {
        lines->push_back(gameObject().name() + " enter " + other.name());
    }
    void OnTriggerExit(GameObject& other) override { lines->push_back(gameObject().name() + " exit " + other.name()); }
    void FixedUpdate() override { ++fixedSteps; }
    std::vector<std::string>* lines = nullptr;
    int fixedSteps = 0;
};

// Moves its object a little every physics step, so the step looks at its subtree every time.
class Jiggle final : public Component {
public:
    BR_COMPONENT_TYPE("Jiggle")
    void FixedUpdate() override {
        flip_ = !flip_;
        transform().setPosition({flip_ ? 0.001f : 0.0f, 0, 0});
    }

private:
    bool flip_ = false;
};

// Runs `act` in its next per-frame step, once.
class OnNextUpdate final : public Component {
public:
    BR_COMPONENT_TYPE("OnNextUpdate")
    void Update() override {
        if (auto run = std::exchange(act, nullptr)) run();
    }
    std::function<void()> act;
};

class BulletRuntimeTest : public ::testing::Test {
protected:
    BulletRuntimeTest() { world.setPhysics(&physics); }

    SceneObject& box(std::string name, Vec3 at, Vec3 size, bool trigger = false, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(std::move(name), parent);
        o.transform().setPosition(at);
        auto& c = world.addComponent<BoxColliderComponent>(o);
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    RigidbodyComponent& body(SceneObject& o, float mass = 1) {
        auto& b = world.addComponent<RigidbodyComponent>(o);
        b.setMass(mass);
        return b;
    }
    TouchLog& touches(SceneObject& o) {
        auto& t = world.addComponent<TouchLog>(o);
        t.lines = &lines;
        return t;
    }
    SceneObject& ground() { return box("Ground", {0, -0.5f, 0}, {400, 1, 400}); }
    // A two-axle bus of 8 t with its chassis box over its origin.
    BulletVehicleController& bus(SceneObject*& out, Vec3 at = {0, 0.3f, 0}) {
        SceneObject& o = box("Bus", at, {2.5f, 3.0f, 11});
        o.GetComponent<BoxColliderComponent>()->setCenter({0, 1.6f, 0});
        o.setLayer(8);
        body(o, 8000);
        out = &o;
        return world.addComponent<BulletVehicleController>(o);
    }
    void seconds(float s) { world.runFrames(static_cast<long long>(s * 60 + 0.5f)); }

    std::vector<std::string> lines;
    RecordingLog log;
    BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
    engine::World world{Services{.log = &log}};
};

TEST_F(BulletRuntimeTest, ABodyFallsOntoStaticGroundAndTheRuntimeSeesWhereItRests) {
    SceneObject& g = ground();
    SceneObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    body(crate);
    world.awaken({&g, &crate});
    seconds(3);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(g.transform().position().y, -0.5f);  // a static box is never written back
    EXPECT_NEAR(crate.GetComponent<RigidbodyComponent>()->velocity().y, 0, 0.05f);
}

TEST_F(BulletRuntimeTest, APoseSetByGameCodeIsWhereTheBodyGoesOnFrom) {
    SceneObject& g = ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    world.awaken({&g, &crate});
    seconds(0.5f);
    crate.transform().setPosition({20, 3, -4});
    world.runFrames(2);  // at least one fixed step
    EXPECT_NEAR(crate.transform().position().x, 20, 1e-4);
    EXPECT_NEAR(crate.transform().position().z, -4, 1e-4);
    EXPECT_LT(crate.transform().position().y, 3);  // and falls from there
}

TEST_F(BulletRuntimeTest, AFallThroughATriggerEntersAndExitsOnceOnBothObjects) {
    SceneObject& gate = box("Gate", {0, 5, 0}, {4, 1, 4}, true);
    gate.setTag("Checkpoint");
    SceneObject& crate = box("Crate", {0, 9, 0}, {1, 1, 1});
    body(crate);
    // A second box of the same body, on a child: the pair is still one overlap.
    box("Lid", {0, 9.6f, 0}, {1, 0.2f, 1}, false, &crate);
    touches(gate);
    touches(crate);
    world.awaken({&gate, &crate});
    seconds(3);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Crate enter Gate", "Gate enter Crate", "Crate exit Gate", "Gate exit Crate"}));
}

TEST_F(BulletRuntimeTest, ASwitchedOffTriggerSendsNoExitAndEntersAgainWhenSwitchedOn) {
    SceneObject& pad = box("Pad", {0, 0.5f, 0}, {6, 1, 6}, true);
    SceneObject& g = ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    touches(crate);
    world.awaken({&pad, &g, &crate});
    seconds(0.2f);
    ASSERT_EQ(lines, std::vector<std::string>{"Crate enter Pad"});
    pad.GetComponent<BoxColliderComponent>()->setEnabled(false);
    seconds(0.5f);
    EXPECT_EQ(lines, std::vector<std::string>{"Crate enter Pad"});
    pad.GetComponent<BoxColliderComponent>()->setEnabled(true);
    seconds(0.2f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Crate enter Pad", "Crate enter Pad"}));
}

// A level switched on during a frame's play is taken into the physics world at that frame's end,
// ahead of its first step; what it holds is met in that step as when it is switched on between
// frames: its coins are entered, its kerb holds a crate up and its gone ramp no longer does.
TEST_F(BulletRuntimeTest, ALevelSwitchedOnDuringAFrameIsMetInItsFirstStepAsOneSwitchedOnBetween) {
    for (const bool duringPlay : {true, false}) {
        SCOPED_TRACE(duringPlay ? "switched on by a per-frame step" : "switched on between frames");
        lines.clear();
        SceneObject& g = ground();
        SceneObject& crate = box("Crate", {0, 2.5f, 0}, {1, 1, 1});
        body(crate);
        touches(crate);
        SceneObject& ramp = box("Ramp", {0, 1.5f, 0}, {3, 1, 3});
        SceneObject& level = world.createObject("Level");
        box("Kerb", {0, 0.5f, 0}, {3, 1, 3}, false, &level);
        for (int i = 0; i < 99; ++i) box("Coin" + std::to_string(i), {10.0f + i, 1, 0}, {1, 1, 1}, true, &level);
        box("Coin99", {0, 2.5f, 0}, {2, 2, 2}, true, &level);
        level.setActiveFlag(false);
        auto& switcher = world.addComponent<OnNextUpdate>(g);
        world.awaken({&g, &crate, &ramp, &level});
        seconds(0.5f);
        ASSERT_TRUE(lines.empty()) << "the level's coins are not met while it is off";
        const auto switchOn = [&] {
            level.SetActive(true);
            world.destroy(ramp);
        };
        if (duringPlay)
            switcher.act = switchOn;
        else
            switchOn();
        seconds(1);
        EXPECT_EQ(lines, std::vector<std::string>{"Crate enter Coin99"});
        EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f) << "the crate rests on the kerb";
        for (SceneObject* o : {&g, &crate, &level}) world.destroy(*o);
        world.runFrames(1);
    }
}

// Between steps only what changed is looked at again; each way a shelf can stop holding its crate
// is tried at once, on shelves side by side.
TEST_F(BulletRuntimeTest, ACrateFallsWhenItsShelfChangesBetweenStepsInAnyWay) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& rack, SceneObject& shelf)> change;
    };
    const std::vector<Case> cases = {
        {"rack moved",
         [](SceneObject& rack, SceneObject&) {
             rack.transform().setPosition(rack.transform().position() + Vec3{0, 0, 8});
         }},
        {"shelf switched off",
         [](SceneObject&, SceneObject& shelf) { shelf.GetComponent<BoxColliderComponent>()->setEnabled(false); }},
        {"shelf box moved aside",
         [](SceneObject&, SceneObject& shelf) {
             shelf.GetComponent<BoxColliderComponent>()->setCenter({0, 0, 8});
         }},
        {"shelf made a trigger",
         [](SceneObject&, SceneObject& shelf) { shelf.GetComponent<BoxColliderComponent>()->setTrigger(true); }},
        {"shelf removed", [this](SceneObject&, SceneObject& shelf) { world.destroy(shelf); }},
        {"rack deactivated", [](SceneObject& rack, SceneObject&) { rack.SetActive(false); }},
        {"rack given a body", [this](SceneObject& rack, SceneObject&) { body(rack); }},
    };
    std::vector<SceneObject*> awake{&ground()}, racks, shelves, crates;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float x = 10.0f * static_cast<float>(i);
        SceneObject& rack = world.createObject("Rack");
        rack.transform().setPosition({x, 0, 0});
        shelves.push_back(&box("Shelf", {x, 2.5f, 0}, {3, 1, 3}, false, &rack));
        crates.push_back(&box("Crate", {x, 3.5f, 0}, {1, 1, 1}));
        body(*crates.back());
        racks.push_back(&rack);
        awake.push_back(&rack);
        awake.push_back(crates.back());
    }
    world.awaken(awake);
    seconds(1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        ASSERT_NEAR(crates[i]->transform().position().y, 3.5f, 0.05f) << cases[i].what;
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i].change(*racks[i], *shelves[i]);
    seconds(2);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_LT(crates[i]->transform().position().y, 2.0f) << cases[i].what;  // a fallen rack still holds it, lower
}

TEST_F(BulletRuntimeTest, ATriggerCarriedByItsParentOntoACrateIsEntered) {
    SceneObject& g = ground();
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    body(crate);
    touches(crate);
    SceneObject& holder = world.createObject("Holder");
    holder.transform().setPosition({30, 0, 0});
    box("Pad", {30, 0.5f, 0}, {4, 2, 4}, true, &holder);
    world.awaken({&g, &crate, &holder});
    seconds(0.5f);
    ASSERT_TRUE(lines.empty());
    holder.transform().setPosition({0, 0, 0});
    seconds(0.2f);
    EXPECT_EQ(lines, std::vector<std::string>{"Crate enter Pad"});
}

// A subtree that holds no collider is passed over while it moves; one gained below it later, on
// an object already there or on a new one, still takes part.
TEST_F(BulletRuntimeTest, ATriggerGainedBelowAMovingSubtreeWithoutCollidersIsEntered) {
    const std::vector<std::pair<const char*, std::function<void(SceneObject & arm)>>> cases = {
        {"on the arm",
         [this](SceneObject& arm) {
             auto& c = world.addComponent<BoxColliderComponent>(arm);
             c.setSize({4, 2, 4});
             c.setTrigger(true);
         }},
        {"on a new child of the arm",
         [this](SceneObject& arm) {
             box("Pad", {0, 0.5f, 0}, {4, 2, 4}, true, &arm);
         }},
    };
    for (const auto& [where, gain] : cases) {
        SCOPED_TRACE(where);
        lines.clear();
        SceneObject& g = ground();
        SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
        body(crate);
        touches(crate);
        SceneObject& holder = world.createObject("Holder");
        world.addComponent<Jiggle>(holder);
        SceneObject& arm = world.createObject("Arm", &holder);
        arm.transform().setPosition({0, 0.5f, 0});
        world.awaken({&g, &crate, &holder});
        seconds(0.5f);
        ASSERT_TRUE(lines.empty());
        gain(arm);
        seconds(0.2f);
        EXPECT_EQ(lines, std::vector<std::string>{
                             "Crate enter " + std::string(arm.GetComponent<BoxColliderComponent>() ? "Arm" : "Pad")});
        world.destroy(g);
        world.destroy(crate);
        world.destroy(holder);
        seconds(0.1f);
    }
}

// A body's boxes are gathered again whenever the journal names something of them: the box on a
// child, or the child itself, moved up lets the body sink by as much.
TEST_F(BulletRuntimeTest, ABodyWhoseChildBoxRisesSinksByAsMuch) {
    const std::vector<std::pair<const char*, std::function<void(SceneObject & hull)>>> cases = {
        {"box centre raised",
         [](SceneObject& hull) {
             hull.GetComponent<BoxColliderComponent>()->setCenter({0, 2, 0});
         }},
        {"child raised",
         [](SceneObject& hull) {
             hull.transform().setLocalPosition({0, 2, 0});
         }},
    };
    for (const auto& [what, raise] : cases) {
        SCOPED_TRACE(what);
        SceneObject& g = ground();
        SceneObject& crate = world.createObject("Crate");
        crate.transform().setPosition({0, 0.5f, 0});
        body(crate);
        SceneObject& hull = box("Hull", {0, 0.5f, 0}, {1, 1, 1}, false, &crate);
        world.awaken({&g, &crate});
        seconds(0.5f);
        ASSERT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
        raise(hull);
        seconds(1.5f);
        EXPECT_NEAR(crate.transform().position().y, -1.5f, 0.1f);
        world.destroy(g);
        world.destroy(crate);
        seconds(0.1f);
    }
}

TEST_F(BulletRuntimeTest, StaticBoxesAndBodiesOnTheirOwnOnlyEnterNothing) {
    SceneObject& pad = box("Pad", {0, 0, 0}, {6, 6, 6}, true);
    SceneObject& wall = box("Wall", {0, 0, 0}, {1, 1, 1});  // static: never enters a trigger
    touches(pad);
    world.awaken({&pad, &wall});
    seconds(0.5f);
    EXPECT_TRUE(lines.empty());
}

TEST_F(BulletRuntimeTest, FreezeAllHoldsAFallingBodyAndClearingThemLetsItFall) {
    SceneObject& crate = box("Crate", {0, 50, 0}, {1, 1, 1});
    RigidbodyComponent& b = body(crate);
    world.awaken({&crate});
    seconds(0.5f);
    b.freezeAll();
    world.step();
    const Vec3 held = crate.transform().position();
    seconds(1);
    EXPECT_EQ(crate.transform().position(), held);
    EXPECT_EQ(b.velocity(), (Vec3{}));
    b.clearFreezes();
    seconds(0.5f);
    EXPECT_LT(crate.transform().position().y, held.y - 0.5f);
}

TEST_F(BulletRuntimeTest, AVelocitySetByGameCodeMovesTheBody) {
    SceneObject& crate = box("Crate", {0, 10, 0}, {1, 1, 1});
    RigidbodyComponent& b = body(crate);
    b.setFreezes(kFreezePositionY);
    world.awaken({&crate});
    b.setVelocity({3, 0, 0});
    EXPECT_EQ(b.velocity(), (Vec3{3, 0, 0}));  // reads back at once
    seconds(1);
    EXPECT_NEAR(crate.transform().position().x, 3, 0.1f);
    EXPECT_EQ(crate.transform().position().y, 10);
}

TEST_F(BulletRuntimeTest, ALongFrameRunsAtMostSixteenStepsAndDropsTheRest) {
    SceneObject& crate = box("Crate", {0, 100, 0}, {1, 1, 1});
    body(crate);
    TouchLog& counter = touches(crate);
    world.awaken({&crate});
    world.step(engine::secondsToFlicks(10));  // a debugger pause
    EXPECT_EQ(counter.fixedSteps, 16);
    world.step();  // the dropped time does not come back
    EXPECT_LE(counter.fixedSteps, 17);
}

TEST_F(BulletRuntimeTest, TheBusDrivesOnThePlayersThrottleAndSteers) {
    SceneObject& g = ground();
    SceneObject* o = nullptr;
    BulletVehicleController& v = bus(o);
    world.awaken({&g, o});
    seconds(1);
    EXPECT_NEAR(o->transform().position().y, 0.2f, 0.15f);  // on its springs, above the road
    v.setDriverControls({.throttle = 1});
    seconds(4);
    EXPECT_GT(v.speed(), 15);
    EXPECT_GT(o->transform().position().z, 10);
    EXPECT_NEAR(o->transform().position().x, 0, 0.05f);
    v.setDriverControls({.throttle = 1, .steer = 1});
    seconds(2);
    EXPECT_GT(o->transform().position().x, 1);  // +X is right
    // The written inputs are not the player's: they stay 0.
    EXPECT_EQ(v.driverControls().throttle, 1);
}

TEST_F(BulletRuntimeTest, TheBusRollsOverACheckpointPadOnItsWheelsAndEntersIt) {
    SceneObject& g = ground();
    // A flat trigger lying on the road, as a checkpoint's pad: the wheel rays must pass through it.
    SceneObject& pad = box("Pad", {0, 0.25f, 30}, {8, 0.5f, 6}, true);
    SceneObject* o = nullptr;
    BulletVehicleController& v = bus(o);
    touches(pad);
    world.awaken({&g, &pad, o});
    seconds(1);
    const float riding = o->transform().position().y;
    v.setDriverControls({.throttle = 1});
    float lowest = riding, highest = riding;
    for (int frame = 0; frame < 12 * 60 && o->transform().position().z < 45; ++frame) {
        world.step();
        lowest = std::min(lowest, o->transform().position().y);
        highest = std::max(highest, o->transform().position().y);
    }
    EXPECT_GT(o->transform().position().z, 45);
    // Wheels that saw the pad would climb onto it.
    EXPECT_LT(highest, riding + 0.1f) << "the wheels stood on the trigger";
    EXPECT_GT(lowest, riding - 0.1f);
    EXPECT_EQ(lines, (std::vector<std::string>{"Pad enter Bus", "Pad exit Bus"}));
}

TEST_F(BulletRuntimeTest, ABoardingStopHoldsTheBusAndAfterItTheBusDrivesAwayWithTheValuesStillWritten) {
    SceneObject& g = ground();
    SceneObject* o = nullptr;
    BulletVehicleController& v = bus(o);
    world.awaken({&g, o});
    v.setDriverControls({.throttle = 1});
    seconds(4);
    ASSERT_GT(v.speed(), 15);

    // What the pick-up writes.
    v.setSpeed(0);
    v.setCanControl(false);
    v.setEngineRunning(false);
    v.setBrakeTorque(199000);
    v.setHandbrakeInput(199000);
    v.setBrakeInput(199000);
    world.step();
    EXPECT_NEAR(v.speed(), 0, 0.5f);
    const Vec3 stopped = o->transform().position();
    seconds(3);  // the player's throttle is still held: it does nothing now
    EXPECT_NEAR((o->transform().position() - stopped).length(), 0, 0.05f);

    v.setCanControl(true);
    v.setEngineRunning(true);
    seconds(3);
    EXPECT_GT(v.speed(), 8);
    EXPECT_GT(o->transform().position().z, stopped.z + 5);
    // Readable afterwards, as written.
    EXPECT_EQ(v.brakeTorque(), 199000);
    EXPECT_EQ(v.brakeInput(), 199000);
    EXPECT_EQ(v.handbrakeInput(), 199000);
}

TEST_F(BulletRuntimeTest, SettingTheSpeedToZeroStopsMovingAndTurning) {
    SceneObject& g = ground();
    SceneObject* o = nullptr;
    BulletVehicleController& v = bus(o);
    world.awaken({&g, o});
    v.setDriverControls({.throttle = 1, .steer = 1});
    seconds(4);
    v.setDriverControls({});
    v.setSpeed(0);
    world.runFrames(2);
    const BodyId chassis = physics.world().vehicleBody(VehicleId{1, 1});
    EXPECT_LT(physics.world().linearVelocity(chassis).length(), 0.5f);
    EXPECT_LT(physics.world().angularVelocity(chassis).length(), 0.05f);
}

TEST_F(BulletRuntimeTest, SixWheelsComeFromTheContentField) {
    SceneObject& g = ground();
    SceneObject* o = nullptr;
    BulletVehicleController& v = bus(o);
    v.wheelCount = 6;
    world.awaken({&g, o});
    seconds(1);
    EXPECT_EQ(physics.world().wheels(VehicleId{1, 1}).size(), 6u);
    for (const WheelState& w : physics.world().wheels(VehicleId{1, 1})) EXPECT_TRUE(w.inContact);
    v.setDriverControls({.throttle = 1});
    seconds(4);
    EXPECT_GT(v.speed(), 15);  // all four rear wheels drive
}

// The same inputs through the runtime give the same trajectory, bit for bit.
std::vector<Vec3> drive() {
    RecordingLog log;
    BulletPhysicsStep physics;
    engine::World world{Services{.log = &log}};
    world.setPhysics(&physics);
    SceneObject& g = world.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    world.addComponent<BoxColliderComponent>(g).setSize({400, 1, 400});
    SceneObject& o = world.createObject("Bus");
    o.transform().setPosition({0, 0.3f, 0});
    auto& c = world.addComponent<BoxColliderComponent>(o);
    c.setSize({2.5f, 3, 11});
    c.setCenter({0, 1.6f, 0});
    world.addComponent<RigidbodyComponent>(o).setMass(8000);
    auto& v = world.addComponent<BulletVehicleController>(o);
    SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({1, 6, 25});
    world.addComponent<BoxColliderComponent>(crate);
    world.addComponent<RigidbodyComponent>(crate).setMass(300);
    world.awaken({&g, &o, &crate});
    std::vector<Vec3> path;
    for (int frame = 0; frame < 600; ++frame) {
        v.setDriverControls({.throttle = 1, .steer = frame > 200 && frame < 320 ? 0.7f : 0.0f});
        world.step();
        path.push_back(o.transform().position());
        path.push_back(crate.transform().position());
    }
    return path;
}

TEST(BulletRuntimeDeterminism, TheSameInputsGiveTheSameTrajectoryBitForBit) {
    const std::vector<Vec3> a = drive();
    const std::vector<Vec3> b = drive();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)), 0);
    EXPECT_GT(a[a.size() - 2].z, 20);  // it went somewhere
}

}  // namespace
}  // namespace br::test
