/*
 * Checks which bodies BulletWorld counts as being inside a trigger, and when it reports them
 * entering and leaving. Each test builds a fresh world, adds triggers and bodies, steps it, and
 * then reads two results: overlaps(), the pairs inside at present, and overlapEvents(), the
 * changes of the latest step alone. Pairs carry owner keys rather than body or trigger ids, so
 * they can still be compared after either side has been removed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/bullet_scenes.h"

namespace br {
namespace {

using namespace bullet_scenes;

// Tests make further keys by adding to these. Gates go up to kGate + 4 = 34, which keeps them
// clear of the boxes, starting at 40.
constexpr ObjectKey kGate = 30;
constexpr ObjectKey kBox = 40;

// Copies the events so that a test can compare them with a vector in one go, order included. Call
// it before the next step, which replaces them.
std::vector<OverlapEvent> events(const BulletWorld& world) {
    return {world.overlapEvents().begin(), world.overlapEvents().end()};
}

std::vector<OverlapPair> overlaps(const BulletWorld& world) {
    return {world.overlaps().begin(), world.overlaps().end()};
}

OverlapEvent began(ObjectKey body, ObjectKey trigger) { return {{body, trigger}, true}; }
OverlapEvent ended(ObjectKey body, ObjectKey trigger) { return {{body, trigger}, false}; }

// A long thin gate turned 45 degrees about the vertical: its bounding box is a 7.4 m square, most of
// which the gate itself does not fill.
TriggerDesc diagonalGate() {
    // At 45 degrees a box 10 m long and 0.5 m thick has a bounding square of (10 + 0.5) x 0.7071 =
    // 7.4 m a side. The centre at y 1.5 stands its 3 m height on the ground.
    return {
        .owner = kGate, .pose = {{0, 0, 0}, Quat::fromEulerDegrees({0, 45, 0})}, .box = {{0, 1.5f, 0}, {10, 3, 0.5f}}};
}

TEST(BulletTriggers, ABodyInsideTheGatesBoundingBoxButBesideTheGateIsNotInIt) {
    BulletWorld world;
    addGround(world);
    world.addTrigger(diagonalGate());
    // (3, 3) lies inside the bounding box, 4.2 m from the gate's centre line.
    world.addBody(unitBox(kBox, {3, 0.5f, 3}));
    world.addBody(unitBox(kBox + 1, {2, 0.5f, -2}));  // on the gate's line
    run(world, 10);
    // The whole list is compared: kBox + 1 proves that the gate does detect bodies, and the
    // absence of kBox that overlapping bounding boxes are not enough.
    EXPECT_EQ(overlaps(world), (std::vector<OverlapPair>{{kBox + 1, kGate}}))
        << "only the box standing in the gate's line is in it";
}

TEST(BulletTriggers, ABusDrivenBesideARotatedGateNeverTouchesIt) {
    BulletWorld world;
    addGround(world);
    world.addTrigger(diagonalGate());
    // The bus drives parallel to the gate, its centre 3.5 m to the side: 2 m of air between them, while
    // for many steps the bus's bounding box overlaps most of the gate's.
    const Vec3 along{0.7071f, 0, -0.7071f}, side{0.7071f, 0, 0.7071f};
    // This comes to about (13.1, 1, -8.1), 15 m before the gate's centre, so 30 m of travel ends
    // 15 m beyond it, past the whole gate.
    const Vec3 start = side * 3.5f + along * 15.0f + Vec3{0, 1, 0};
    VehicleDesc desc = busDesc(start);
    desc.pose.rotation = Quat::fromEulerDegrees({0, -45, 0});  // heading along -along
    const VehicleId bus = world.addVehicle(desc);
    const BodyId body = world.vehicleBody(bus);
    world.setControls(bus, {.throttle = 0.6f});
    float travelled = 0;
    // The step limit ends the loop if the bus stalls; the distance check after it then fails.
    for (int i = 0; i < 800 && travelled < 30; ++i) {
        world.step(kStep);
        // Checked on every step, because a touch that began and ended on the way would leave no
        // trace in the final state.
        ASSERT_TRUE(world.overlapEvents().empty()) << "step " << i;
        // The bus moves towards -along, so taking its position from the start gives a distance
        // that grows.
        travelled = dot(start - world.pose(body).position, along);
    }
    EXPECT_GE(travelled, 30);
    // A bus that veered away would also never touch the gate, so its sideways distance must have
    // held.
    EXPECT_NEAR(dot(world.pose(body).position, side), 3.5f, 0.3f) << "it kept beside the gate";
}

TEST(BulletTriggers, ABodyPassingThroughIsEnteredOnceAndLeftOnce) {
    BulletWorld world;
    world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = {{}, {4, 4, 1}}});
    const BodyId box = world.addBody(unitBox(kBox, {0, 0, -5}));
    world.setFreeze(box, {.positionY = true});  // no gravity in the way: it glides through
    // The gate fills z from -0.5 to 0.5. At 5 m/s the box needs about two seconds to get from z =
    // -5 to the same distance beyond.
    world.setVelocity(box, {0, 0, 5}, {});
    std::vector<OverlapEvent> seen;
    for (int i = 0; i < 150; ++i) {
        world.step(kStep);
        // Gathers the events of all steps, so a second entry or a flicker at the gate's edge would
        // show up as extra elements.
        seen.insert(seen.end(), world.overlapEvents().begin(), world.overlapEvents().end());
    }
    EXPECT_GT(world.pose(box).position.z, 5);
    EXPECT_EQ(seen, (std::vector<OverlapEvent>{began(kBox, kGate), ended(kBox, kGate)}));
}

TEST(BulletTriggers, AnObjectWithSeveralBoxesOrBodiesEntersATriggerOnce) {
    BulletWorld world;
    addGround(world);
    world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = {{0, 2, 0}, {10, 4, 10}}});
    BodyDesc twoBoxes = unitBox(kBox, {0, 0.5f, 0});
    // Two boxes with a 1 m gap between them, both inside the trigger. With the two bodies below
    // that makes four boxes in three bodies, but only two owner keys, hence two events.
    twoBoxes.boxes = {Box{{-1, 0, 0}, {1, 1, 1}}, Box{{1, 0, 0}, {1, 1, 1}}};
    world.addBody(twoBoxes);
    world.addBody(unitBox(kBox + 1, {3, 0.5f, 3}));
    world.addBody(unitBox(kBox + 1, {-3, 0.5f, 3}));  // a second body of the same object
    world.step(kStep);
    EXPECT_EQ(events(world), (std::vector<OverlapEvent>{began(kBox, kGate), began(kBox + 1, kGate)}));
    run(world, 20);
    // Events tell of changes only: bodies that stay inside raise no more of them, while overlaps()
    // goes on listing both pairs.
    EXPECT_TRUE(world.overlapEvents().empty());
    EXPECT_EQ(world.overlaps().size(), 2u);
}

// Triggers of one size share one shape: removing one, or all of one size and then adding it
// again, leaves every other trigger whole.
TEST(BulletTriggers, TriggersOfOneSizeKeepWorkingWhenOthersOfTheirSizeGo) {
    BulletWorld world;
    const Box coin{{}, {1, 1, 1}};
    const TriggerId first = world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = coin});
    world.addTrigger({.owner = kGate + 1, .pose = {{5, 0, 0}, {}}, .box = coin});
    world.addTrigger({.owner = kGate + 2, .pose = {{10, 0, 0}, {}}, .box = {{}, {2, 2, 2}}});
    // The trigger at x = 5 has the same size and must outlive this one. Adding and removing `big`
    // puts the 2 m trigger at x = 10 to the same test.
    world.removeTrigger(first);
    const TriggerId big = world.addTrigger({.owner = kGate + 3, .pose = {{15, 0, 0}, {}}, .box = {{}, {2, 2, 2}}});
    world.removeTrigger(big);
    world.addTrigger({.owner = kGate + 4, .pose = {{20, 0, 0}, {}}, .box = {{}, {3, 3, 3}}});
    for (const float x : {0.0f, 5.0f, 10.0f, 20.0f}) {
        // The key follows the place: the box at x = 5 is kBox + 5. Triggers stand 5 m apart and
        // the largest reaches 1.5 m from its centre, so a box can meet one at most.
        BodyDesc d = unitBox(kBox + static_cast<ObjectKey>(x), {x, 0, 0});
        d.freeze = AxisLock::all();
        world.addBody(d);
    }
    world.step(kStep);
    // There is no pair for the box at x = 0, where the removed trigger stood.
    EXPECT_EQ(overlaps(world),
              (std::vector<OverlapPair>{{kBox + 5, kGate + 1}, {kBox + 10, kGate + 2}, {kBox + 20, kGate + 4}}));
}

TEST(BulletTriggers, StaticBodiesNeverEnterATrigger) {
    BulletWorld world;
    addGround(world);  // the ground touches the trigger too
    world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = {{}, {4, 4, 4}}});
    // The box stands well within the trigger, which reaches 2 m each way, so only its being static
    // keeps the list empty.
    world.addBody(unitBox(kBox, {0, 0.5f, 0}, 0));
    run(world, 5);
    EXPECT_TRUE(world.overlaps().empty());
}

TEST(BulletTriggers, ATriggerOnALayerTheBodyDoesNotMeetIsNotEntered) {
    BulletWorld world;
    world.setLayersCollide(13, 8, false);
    world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .layer = 13, .box = {{}, {4, 4, 4}}});
    BodyDesc onEight = unitBox(kBox, {0, 0, 0});
    onEight.layer = 8;
    BodyDesc onNine = unitBox(kBox + 1, {1, 0, 0});
    onNine.layer = 9;
    // Goes through pointers so that the freeze lands on the two descriptions themselves; a list of
    // the descriptions would hold copies.
    for (BodyDesc* d : {&onEight, &onNine}) d->freeze = AxisLock::all();
    world.addBody(onEight);
    world.addBody(onNine);
    world.step(kStep);
    EXPECT_EQ(overlaps(world), (std::vector<OverlapPair>{{kBox + 1, kGate}}));
}

// However an overlap stops being possible, the next step reports its end once, and nothing more.
TEST(BulletTriggers, SwitchingOffOrRemovingEitherSideEndsTheOverlap) {
    // Plain function pointers, so the lambdas capture nothing and get the world and ids as
    // arguments. A null `undo` marks a removal, after which the id has nothing left to switch on.
    struct Case {
        const char* name;
        void (*act)(BulletWorld&, TriggerId, BodyId);
        void (*undo)(BulletWorld&, TriggerId, BodyId);
    };
    const Case cases[] = {
        {"trigger switched off", [](BulletWorld& w, TriggerId t, BodyId) { w.setTriggerEnabled(t, false); },
         [](BulletWorld& w, TriggerId t, BodyId) { w.setTriggerEnabled(t, true); }},
        {"body's colliders off", [](BulletWorld& w, TriggerId, BodyId b) { w.setCollisionEnabled(b, false); },
         [](BulletWorld& w, TriggerId, BodyId b) { w.setCollisionEnabled(b, true); }},
        {"trigger removed", [](BulletWorld& w, TriggerId t, BodyId) { w.removeTrigger(t); }, nullptr},
        {"body removed", [](BulletWorld& w, TriggerId, BodyId b) { w.removeBody(b); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        const TriggerId trigger = world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = {{}, {4, 4, 4}}});
        BodyDesc desc = unitBox(kBox, {0, 0, 0});
        desc.freeze = AxisLock::all();
        const BodyId box = world.addBody(desc);
        world.step(kStep);
        ASSERT_EQ(events(world), (std::vector<OverlapEvent>{began(kBox, kGate)}));

        c.act(world, trigger, box);
        world.step(kStep);
        // The end must name both keys even when the trigger or the body no longer exists by the
        // time of this step.
        EXPECT_EQ(events(world), (std::vector<OverlapEvent>{ended(kBox, kGate)}));
        EXPECT_TRUE(world.overlaps().empty());
        run(world, 5);
        EXPECT_TRUE(world.overlapEvents().empty());

        if (!c.undo) continue;
        c.undo(world, trigger, box);
        // The box has not moved, so switching its side back on is enough to count as a fresh
        // entry.
        world.step(kStep);
        EXPECT_EQ(events(world), (std::vector<OverlapEvent>{began(kBox, kGate)})) << "on again while inside";
    }
}

TEST(BulletTriggers, AMovedTriggerFindsWhatIsAtItsNewPlace) {
    BulletWorld world;
    const TriggerId trigger = world.addTrigger({.owner = kGate, .pose = {{0, 0, 0}, {}}, .box = {{}, {2, 2, 2}}});
    BodyDesc desc = unitBox(kBox, {10, 0, 0});
    desc.freeze = AxisLock::all();
    world.addBody(desc);
    world.step(kStep);
    EXPECT_TRUE(world.overlaps().empty());
    // The trigger reaches only 1 m from its centre and the box is frozen at x = 10, so the overlap
    // can come from this move alone.
    world.setTriggerPose(trigger, {{10, 0, 0}, {}});
    world.step(kStep);
    EXPECT_EQ(events(world), (std::vector<OverlapEvent>{began(kBox, kGate)}));
}

}  // namespace
}  // namespace br
