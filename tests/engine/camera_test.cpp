// Which camera the picture is drawn through, and the chase camera behind its vehicle.
#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "engine/camera_choice.h"
#include "engine/mesh_renderer.h"
#include "engine/thin_prop_fader.h"
#include "platform/null/kinematic_vehicle.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

// Drives small worlds frame by frame to check which camera the picture is drawn through, where the
// chase camera settles around its vehicle and the walls, and which thin props turn see-through.
// The tests build objects, add components, hand the roots to world.awaken, and read positions or
// colours after world.step or runFrames. The chase tests share one bus and camera set up by their
// fixture, and the wall tests stand boxes across the line behind that bus.
class CameraTest : public WorldTest {
protected:
    SceneObject& camera(std::string name, float depth) {
        SceneObject& o = object(std::move(name));
        world.addComponent<CameraComponent>(o).setDepth(depth);
        return o;
    }
    // viewingCamera returns the component, not its object, so expectations need this to compare
    // like with like.
    static CameraComponent* of(SceneObject& o) { return o.GetComponent<CameraComponent>(); }
};

TEST_F(CameraTest, TheActiveCameraOfHighestDepthIsDrawnThroughFirstInSceneOrderOnATie) {
    // A world without cameras gives null, so callers have to allow for it.
    EXPECT_EQ(viewingCamera(world), nullptr);
    // Follow and Twin tie at depth 0, so only scene order can choose between them. Boarding comes
    // last but has depth 1, so it can win by depth alone.
    SceneObject& follow = camera("Follow", 0);
    SceneObject& twin = camera("Twin", 0);
    SceneObject& boarding = camera("Boarding", 1);
    world.awaken({&follow, &twin, &boarding});
    EXPECT_EQ(viewingCamera(world), of(boarding));
    // A camera drops out in two separate ways: here its object is switched off, and further down
    // only the component is disabled.
    boarding.SetActive(false);
    EXPECT_EQ(viewingCamera(world), of(follow));
    of(follow)->setEnabled(false);
    EXPECT_EQ(viewingCamera(world), of(twin));
}

// With the bus unturned at the origin, distance 10 and height 4 put the camera's resting place at
// (0, 4, -10). The expectations on z = -10 and y = 4 below rest on these numbers, so changing
// either one moves them all.
class ChaseCameraTest : public WorldTest {
protected:
    ChaseCameraTest() {
        SceneObject& b = object("Bus");
        bus = &world.addComponent<null::KinematicVehicle>(b);
        SceneObject& c = object("Camera");
        chase = &world.addComponent<ChaseCamera>(c);
        chase->distance = 10;
        chase->height = 4;
        chase->setTarget(bus);
        world.awaken({&b, &c});
    }
    Vec3 at() const { return chase->transform().position(); }
    null::KinematicVehicle* bus = nullptr;
    ChaseCamera* chase = nullptr;
};

TEST_F(ChaseCameraTest, ItSnapsBehindAndAboveThenFollowsAJumpSmoothly) {
    bus->transform().setRotation(Quat::fromEulerDegrees({0, 90, 0}));  // facing +X
    // The first frame must land on the exact place. Facing +X, behind is -X, so the place is (0 -
    // 10, 4, 0), and a tolerance of 1e-4 leaves no room for easing in.
    world.step();
    EXPECT_NEAR(at().x, -10, 1e-4);
    EXPECT_NEAR(at().y, 4, 1e-4);
    EXPECT_NEAR(at().z, 0, 1e-4);

    // The wanted x jumps from -10 to 30 - 10 = 20. After one frame the camera must have left -10
    // but still be short of 15.
    bus->transform().setPosition({30, 0, 0});
    world.step();
    EXPECT_GT(at().x, -10);
    EXPECT_LT(at().x, 20 - 5) << "one frame closes only part of the gap";
    world.runFrames(120);
    EXPECT_NEAR(at().x, 20, 0.01f);
    // Always looking at the bus.
    const Vec3 look = chase->transform().rotation().rotate({0, 0, 1});
    // The limit is below 1 because the camera also looks down: from 10 behind and 4 above the
    // bus's origin, the forward share is 10 / sqrt(116), about 0.93.
    EXPECT_GT(look.x, 0.9f);
}

TEST_F(ChaseCameraTest, ItNeverGoesBelowTheGround) {
    chase->height = -8;  // a content slip, or a bus nosing down past the road's edge
    world.runFrames(10);
    // An exact comparison: the clearance is a hard floor on the final position, not a height the
    // camera eases towards.
    EXPECT_EQ(at().y, chase->groundClearance);
    // Now the wanted height is -20 - 8 = -28. The floor does not sink with the bus.
    bus->transform().setPosition({0, -20, 0});
    world.runFrames(60);
    EXPECT_EQ(at().y, chase->groundClearance);
}

class ChaseCameraWallTest : public ChaseCameraTest {
protected:
    // The box is centred on z, so its face on the bus's side is at z + 0.5 with the default depth
    // of 1. It awakens itself because the fixture has already awakened the bus and camera, which
    // also lets a test add a wall between frames.
    SceneObject& wall(float z, Vec3 size = {30, 20, 1}) {
        SceneObject& w = object("Wall");
        w.transform().setPosition({0, 0, z});
        world.addComponent<BoxColliderComponent>(w).setSize(size);
        world.awaken({&w});
        return w;
    }
};

TEST_F(ChaseCameraWallTest, AWallBehindTheBusPullsTheCameraInFrontOfItAndItEasesBackOutOnceClear) {
    SceneObject& w = wall(-6);
    world.runFrames(2);
    // The near face is at -5.5, and the camera must keep its collision radius clear of it, with
    // 0.01 of slack. The bound of -4 below stops it from being pulled much closer than that.
    EXPECT_GT(at().z, -6 + 0.5f + chase->collisionRadius - 0.01f) << "in front of the wall, on the bus's side";
    EXPECT_LT(at().z, -4);
    w.SetActive(false);
    // One frame after the wall has gone the camera must be on its way out but nowhere near -10,
    // hence the band from -7 to -5.
    world.step();
    EXPECT_LT(at().z, -5) << "eased, not jumped, back";
    EXPECT_GT(at().z, -7);
    world.runFrames(240);
    EXPECT_NEAR(at().z, -10, 0.05f);
    EXPECT_NEAR(at().y, 4, 0.05f);
}

// The walls are kept from frame to frame; one switched on, or a trigger made solid, since the
// camera last looked still holds it back.
TEST_F(ChaseCameraWallTest, AWallThatAppearsOrTurnsSolidLaterHoldsTheCameraToo) {
    SceneObject& w = wall(-6);
    // Both obstacles exist before the first frame but neither counts yet: one is switched off, the
    // other is a trigger. The 60 frames let the camera settle at full distance with them already
    // in the world.
    w.SetActive(false);
    SceneObject& volume = wall(-8);
    auto* box = volume.GetComponent<BoxColliderComponent>();
    box->setTrigger(true);
    world.runFrames(60);
    EXPECT_NEAR(at().z, -10, 0.05f) << "nothing in the way yet";
    box->setTrigger(false);
    // Pulling in gets only two frames, while easing out gets 240 in the test above: a wall has to
    // act almost at once.
    world.runFrames(2);
    EXPECT_GT(at().z, -8 + 0.5f + chase->collisionRadius - 0.01f) << "the volume made solid";
    // Both boxes are solid now, and the one nearer the bus decides: the limit moves from -7.5 to
    // -5.5, plus the radius.
    w.SetActive(true);
    world.runFrames(2);
    EXPECT_GT(at().z, -6 + 0.5f + chase->collisionRadius - 0.01f) << "the wall switched on";
}

TEST_F(ChaseCameraWallTest, AWallCloserThanTheBusAllowsLiftsTheCameraOverTheBus) {
    // The near face is at z = -2, which leaves less than 2 units behind the bus's centre. The
    // camera makes up for it by rising past its usual height of 4.
    wall(-2.5f);
    world.runFrames(2);
    EXPECT_GT(at().y, 4 + 1) << "risen above the bus";
    EXPECT_GT(at().z, -2.5f + 0.5f) << "still never inside the wall";
}

TEST_F(ChaseCameraWallTest, BodiesTriggersAndThinPostsDoNotHoldTheCamera) {
    // Three obstacles, exempt for different reasons: a rigidbody, a trigger, and a post only 0.3
    // wide. All stand nearer than 10, so if one of them held the camera the single check on z
    // would fail.
    SceneObject& crate = wall(-6);
    world.addComponent<RigidbodyComponent>(crate);
    SceneObject& volume = wall(-7);
    volume.GetComponent<BoxColliderComponent>()->setTrigger(true);
    wall(-8, {0.3f, 6, 0.3f});  // a post straight behind
    world.runFrames(2);
    EXPECT_NEAR(at().z, -10, 0.05f);
}

// A lamp post between the camera and the bus is drawn see-through, and put back as it was once the
// bus has moved on; a post off the sight line, or beyond the bus, is left alone.
TEST_F(CameraTest, ThinPropsBetweenTheCameraAndTheBusAreFadedAndPutBack) {
    SceneObject& eye = camera("Eye", 0);
    // Seen from here, the line to the bus runs along x = 0 from z = -12 to z = 0.
    eye.transform().setPosition({0, 4, -12});
    SceneObject& b = object("Bus");
    world.addComponent<null::KinematicVehicle>(b);
    SceneObject& lamps = object("Lamps");
    auto post = [&](std::string name, Vec3 at) -> MeshRenderer& {
        SceneObject& p = object(std::move(name), &lamps);
        p.transform().setPosition(at);
        auto& r = world.addComponent<MeshRenderer>(p);
        // An alpha of 0.9 instead of 1 shows that the fader restores the prop's own value and does
        // not simply make it opaque.
        r.color = {0.3f, 0.3f, 0.3f, 0.9f};
        return r;
    };
    // Half a unit beside the line still counts as in the way, while 5 units does not. Beyond is
    // exactly in line but 6 units past the bus.
    MeshRenderer& between = post("Between", {0.5f, 0, -6});
    MeshRenderer& aside = post("Aside", {5, 0, -6});
    MeshRenderer& beyond = post("Beyond", {0, 0, 6});
    SceneObject& f = object("Fader");
    auto& fader = world.addComponent<ThinPropFader>(f);
    // The group is the parent object; the posts are found as its children. They also awaken with
    // it, so they are missing from the list below.
    fader.groups = {lamps.ref()};
    world.awaken({&eye, &b, &lamps, &f});
    world.step();
    EXPECT_FLOAT_EQ(between.color.a, fader.fadedAlpha);
    EXPECT_FLOAT_EQ(aside.color.a, 0.9f);
    EXPECT_FLOAT_EQ(beyond.color.a, 0.9f);
    // The sight line now ends at x = 20, so at z = -6 it passes x = 10, well away from the post at
    // 0.5.
    b.transform().setPosition({20, 0, 0});
    world.step();
    EXPECT_FLOAT_EQ(between.color.a, 0.9f) << "out of the way: as it was";
}

// The fader keeps its groups' places from frame to frame: whatever changes them after a frame
// (a prop moved, one added, one switched off, the whole group moved) counts in the next one.
TEST_F(CameraTest, TheFaderSeesPropsMovedAddedSwitchedOffAndGroupsMovedSinceTheLastFrame) {
    SceneObject& eye = camera("Eye", 0);
    eye.transform().setPosition({0, 4, -12});
    SceneObject& b = object("Bus");
    world.addComponent<null::KinematicVehicle>(b);
    SceneObject& lamps = object("Lamps");
    // Gives back the object as well as its renderer, because this test moves and switches off the
    // props themselves.
    auto post = [&](std::string name, Vec3 at) -> std::pair<SceneObject*, MeshRenderer*> {
        SceneObject& p = object(std::move(name), &lamps);
        p.transform().setPosition(at);
        auto& r = world.addComponent<MeshRenderer>(p);
        r.color = {0.3f, 0.3f, 0.3f, 0.9f};
        return {&p, &r};
    };
    auto [aside, asideLook] = post("Aside", {5, 0, -6});
    SceneObject& f = object("Fader");
    auto& fader = world.addComponent<ThinPropFader>(f);
    fader.groups = {lamps.ref()};
    world.awaken({&eye, &b, &lamps, &f});
    // This frame must come before the changes: it gives the fader places to keep, which each later
    // step then has to find out of date.
    world.step();
    EXPECT_FLOAT_EQ(asideLook->color.a, 0.9f);

    aside->transform().setPosition({0.5f, 0, -6});
    world.step();
    EXPECT_FLOAT_EQ(asideLook->color.a, fader.fadedAlpha) << "moved into the way";

    auto [late, lateLook] = post("Late", {-0.5f, 0, -3});
    // The group is already awake, so a child added now has to be awakened on its own.
    world.awaken({late});
    world.step();
    EXPECT_FLOAT_EQ(lateLook->color.a, fader.fadedAlpha) << "added in the way";

    late->SetActive(false);
    world.step();
    // Asks the fader and not the colour, so nothing is laid down about the alpha a switched-off
    // prop is left with.
    EXPECT_FALSE(fader.faded(*late)) << "switched off";
    EXPECT_FLOAT_EQ(asideLook->color.a, fader.fadedAlpha);

    // Only the parent moves. The post's own transform is untouched, yet it ends up at x = 30.5, so
    // a change higher up must count too.
    lamps.transform().setPosition({30, 0, 0});
    world.step();
    EXPECT_FLOAT_EQ(asideLook->color.a, 0.9f) << "the group moved out of the way";
}

}  // namespace
}  // namespace br::engine::test
