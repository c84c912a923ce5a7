/*
 * Exercises the rigid bodies of BulletWorld: falling and resting, frozen axes, collision layers,
 * teleporting, refused input and the lifetime of ids. Each test builds its own world, adds bodies
 * from the shared scene helpers, runs a number of fixed steps and reads poses and velocities back
 * through the ids it was given. Fifty steps are about one second, in which a free body falls close
 * to 5 m; many of the thresholds rest on that.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/bullet_scenes.h"

namespace br {
namespace {

using namespace bullet_scenes;

// The box is 1 m high and the ground's top face is at y 0, so its centre rests at 0.5. After 20
// steps it is still in the air; the next 200 leave ample time to land and lose its speed.
TEST(BulletBodies, ABoxFallsAndComesToRestOnTheGround) {
    BulletWorld world;
    addGround(world);
    const BodyId box = world.addBody(unitBox(10, {0, 5, 0}));
    run(world, 20);
    EXPECT_LT(world.pose(box).position.y, 5) << "it falls";
    EXPECT_LT(world.linearVelocity(box).y, -1);
    run(world, 200);
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.02f) << "it rests on the ground's top face";
    EXPECT_NEAR(world.linearVelocity(box).length(), 0, 0.01f);
}

TEST(BulletBodies, AStackOfBoxesSettlesWithoutSinking) {
    BulletWorld world;
    addGround(world);
    std::vector<BodyId> stack;
    // Centres are 1.05 apart, leaving 5 cm gaps, so the boxes drop onto each other first. The top
    // one starts at 4.7 and should settle at 4.5.
    for (int i = 0; i < 5; ++i) stack.push_back(world.addBody(unitBox(10 + i, {0, 0.5f + i * 1.05f, 0}, 10)));
    run(world, 300);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(world.pose(stack[i]).position.y, 0.5f + i, 0.05f) << "box " << i;
}

TEST(BulletBodies, StaticBodiesStayWhereTheyArePut) {
    BulletWorld world;
    const BodyId ground = addGround(world);
    world.addBody(unitBox(10, {0, 3, 0}));
    run(world, 100);
    EXPECT_EQ(world.pose(ground).position, (Vec3{0, -1, 0}));
    // A velocity given to a static body must not move it, so the position is again compared
    // exactly.
    world.setVelocity(ground, {5, 5, 5}, {1, 1, 1});
    run(world, 10);
    EXPECT_EQ(world.pose(ground).position, (Vec3{0, -1, 0}));
}

// Each case starts a box falling in the air, applies the freeze mid-fall, pushes the box along every
// axis and spins it, and checks that exactly the frozen axes held.
struct FreezeCase {
    const char* name;
    AxisLock freeze;
};

TEST(BulletBodies, FrozenAxesHoldWhileTheOthersMove) {
    const FreezeCase cases[] = {
        {"freeze all", AxisLock::all()},     {"clear all", AxisLock::none()},
        {"position y", {.positionY = true}}, {"position x and z, all rotation", {true, false, true, true, true, true}},
        {"rotation y", {.rotationY = true}},
    };
    // There is no ground, so contacts can't disturb the result: whatever an axis does comes from
    // gravity, the velocity set here and the freeze.
    for (const FreezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        BulletWorld world;
        const BodyId box = world.addBody(unitBox(10, {0, 50, 0}));
        run(world, 25);  // falling at about 5 m/s when the freeze comes
        world.setFreeze(box, c.freeze);
        EXPECT_EQ(world.freeze(box), c.freeze);
        const Pose before = world.pose(box);
        // Set after the freeze, so a frozen axis has to discard a new velocity as well as the one
        // it was falling with.
        world.setVelocity(box, {1, 1, 1}, {1, 1, 1});
        run(world, 50);
        const Pose after = world.pose(box);
        const Vec3 moved = after.position - before.position;
        const bool position[3] = {c.freeze.positionX, c.freeze.positionY, c.freeze.positionZ};
        const float deltas[3] = {moved.x, moved.y, moved.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (position[axis])
                EXPECT_EQ(deltas[axis], 0) << "position axis " << axis;
            else
                EXPECT_GT(std::abs(deltas[axis]), 0.5f) << "position axis " << axis;
        }
        const Vec3 spin = world.angularVelocity(box);
        const bool rotation[3] = {c.freeze.rotationX, c.freeze.rotationY, c.freeze.rotationZ};
        const float spins[3] = {spin.x, spin.y, spin.z};
        for (int axis = 0; axis < 3; ++axis) {
            if (rotation[axis])
                EXPECT_EQ(spins[axis], 0) << "rotation axis " << axis;
            else
                EXPECT_NEAR(spins[axis], 1, 1e-3) << "rotation axis " << axis;
        }
        // A partly frozen box may still turn, so the orientation is compared only when everything
        // is locked.
        if (c.freeze == AxisLock::all()) {
            EXPECT_EQ(after.rotation, before.rotation);
        }
    }
}

// The height must be exactly 10 while frozen. Once released, the box falls about 5 m in 50 steps,
// well below the limit of 7.
TEST(BulletBodies, ClearingAFreezeLetsTheBodyFallAgain) {
    BulletWorld world;
    const BodyId box = world.addBody(unitBox(10, {0, 10, 0}));
    world.setFreeze(box, AxisLock::all());
    run(world, 50);
    EXPECT_EQ(world.pose(box).position.y, 10);
    world.setFreeze(box, AxisLock::none());
    run(world, 50);
    EXPECT_LT(world.pose(box).position.y, 7);
}

TEST(BulletBodies, LayersThatDoNotMeetPassThroughEachOther) {
    BulletWorld world;
    addGround(world, 0);
    // The two boxes stand 3 m apart so that they never touch, and each answers only for its own
    // layer against the ground.
    BodyDesc ghostly = unitBox(10, {0, 0.5f, 0});
    ghostly.layer = 3;
    BodyDesc solid = unitBox(11, {3, 0.5f, 0});
    solid.layer = 4;
    const BodyId passes = world.addBody(ghostly);
    const BodyId rests = world.addBody(solid);
    run(world, 20);
    EXPECT_NEAR(world.pose(passes).position.y, 0.5f, 0.02f) << "every layer meets every other at first";

    // A change of the matrix reaches bodies already in the world.
    world.setLayersCollide(3, 0, false);
    EXPECT_FALSE(world.layersCollide(0, 3));
    EXPECT_TRUE(world.layersCollide(0, 4));
    run(world, 50);
    EXPECT_LT(world.pose(passes).position.y, -2) << "layer 3 falls through the layer-0 ground";
    EXPECT_NEAR(world.pose(rests).position.y, 0.5f, 0.02f);

    // The other direction of the same rule: here the matrix stays and the body changes layer while
    // resting on the ground.
    world.setLayer(rests, 3);
    run(world, 50);
    EXPECT_LT(world.pose(rests).position.y, -2) << "moved to layer 3, it falls through as well";
}

TEST(BulletBodies, ABodyWithItsCollidersOffFallsThroughEverything) {
    BulletWorld world;
    addGround(world);
    const BodyId box = world.addBody(unitBox(10, {0, 0.5f, 0}));
    run(world, 10);
    // The box is already resting on the ground, so switching collision off must also end an
    // existing contact.
    world.setCollisionEnabled(box, false);
    EXPECT_FALSE(world.isCollisionEnabled(box));
    run(world, 50);
    EXPECT_LT(world.pose(box).position.y, -2);
}

TEST(BulletBodies, SetPoseMovesABodyAtOnce) {
    BulletWorld world;
    addGround(world);
    const BodyId box = world.addBody(unitBox(10, {0, 0.5f, 0}));
    run(world, 20);
    const Pose target{{7, 3, -2}, Quat::fromEulerDegrees({0, 45, 0})};
    world.setPose(box, target);
    // Read before any step, so the new pose has to be visible immediately. The later steps then
    // show that the simulation carries on from it: the box drops from 3 to 0.5 and stays near x 7.
    EXPECT_NEAR(world.pose(box).position.x, 7, 1e-5);
    EXPECT_NEAR(yawDegrees(world.pose(box).rotation), 45, 1e-3);
    run(world, 100);
    EXPECT_NEAR(world.pose(box).position.x, 7, 0.05f);
    EXPECT_NEAR(world.pose(box).position.y, 0.5f, 0.02f);
}

struct BadInput {
    const char* name;
    BodyDesc desc;
    // A fragment that the exception text must contain, not the full text.
    const char* message;
};

TEST(BulletBodies, BadDescriptionsAreRefusedNamingTheObjectAndTheFault) {
    // Starts from a valid box of object 42 and applies one change, so each refusal has a single
    // possible cause.
    auto box = [](auto change) {
        BodyDesc d = unitBox(42, {0, 1, 0});
        change(d);
        return d;
    };
    const BadInput cases[] = {
        {"layer 32", box([](BodyDesc& d) { d.layer = 32; }), "body of object 42: layer 32 is outside 0..31"},
        {"layer -1", box([](BodyDesc& d) { d.layer = -1; }), "layer -1 is outside 0..31"},
        {"negative mass", box([](BodyDesc& d) { d.mass = -1; }), "the mass is -1.000000; it must be zero or more"},
        {"flat box", box([](BodyDesc& d) {
             d.boxes = {Box{{}, {1, 0, 1}}};
         }),
         "box 0 has size 1.000000 x 0.000000"},
        {"no box", box([](BodyDesc& d) { d.boxes.clear(); }), "it has no box"},
        {"NaN position", box([](BodyDesc& d) { d.pose.position.y = NAN; }), "the position is not a finite number"},
        {"zero rotation", box([](BodyDesc& d) {
             d.pose.rotation = {0, 0, 0, 0};
         }),
         "not a usable quaternion"},
    };
    for (const BadInput& c : cases) {
        BulletWorld world;
        try {
            world.addBody(c.desc);
            // Reached only when addBody returned normally. An exception of another type isn't
            // caught here and fails the test as well.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(BulletBodies, AnIdOfARemovedBodyNamesNothing) {
    BulletWorld world;
    const BodyId first = world.addBody(unitBox(10, {0, 1, 0}));
    world.removeBody(first);
    // Added right after the removal, when an implementation could hand out the freed place again;
    // the old id must still not lead to the new body.
    const BodyId reused = world.addBody(unitBox(11, {5, 1, 0}));
    EXPECT_FALSE(world.contains(first));
    EXPECT_TRUE(world.contains(reused));
    EXPECT_THROW(world.pose(first), std::out_of_range);
    EXPECT_THROW(world.removeBody(first), std::out_of_range);
    EXPECT_THROW(world.pose(BodyId{}), std::out_of_range);
    // The failed removal through the old id must have left the newer body alone.
    EXPECT_EQ(world.pose(reused).position.x, 5);

    const VehicleId bus = world.addVehicle(busDesc());
    // The chassis id is valid, so the refusal is invalid_argument rather than the out_of_range
    // used for ids that name nothing.
    EXPECT_THROW(world.removeBody(world.vehicleBody(bus)), std::invalid_argument) << "a chassis goes with its vehicle";
    world.removeVehicle(bus);
    EXPECT_FALSE(world.contains(bus));
}

TEST(BulletBodies, AStepMustBeAPositiveNumberOfSeconds) {
    BulletWorld world;
    // NaN needs its own place in the list because every ordered comparison with it is false, so a
    // plain test for zero or less would let it through.
    for (float bad : {0.0f, -0.02f, NAN, INFINITY}) EXPECT_THROW(world.step(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace br
