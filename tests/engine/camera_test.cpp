// Which camera the picture is drawn through, and the chase camera behind its vehicle.
#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "engine/camera_choice.h"
#include "platform/null/kinematic_vehicle.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

class CameraTest : public WorldTest {
protected:
    SceneObject& camera(std::string name, float depth) {
        SceneObject& o = object(std::move(name));
        world.addComponent<CameraComponent>(o).setDepth(depth);
        return o;
    }
    static CameraComponent* of(SceneObject& o) { return o.GetComponent<CameraComponent>(); }
};

TEST_F(CameraTest, TheActiveCameraOfHighestDepthIsDrawnThroughFirstInSceneOrderOnATie) {
    EXPECT_EQ(viewingCamera(world), nullptr);
    SceneObject& follow = camera("Follow", 0);
    SceneObject& twin = camera("Twin", 0);
    SceneObject& boarding = camera("Boarding", 1);
    world.awaken({&follow, &twin, &boarding});
    EXPECT_EQ(viewingCamera(world), of(boarding));
    boarding.SetActive(false);
    EXPECT_EQ(viewingCamera(world), of(follow));
    of(follow)->setEnabled(false);
    EXPECT_EQ(viewingCamera(world), of(twin));
}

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
    world.step();
    EXPECT_NEAR(at().x, -10, 1e-4);
    EXPECT_NEAR(at().y, 4, 1e-4);
    EXPECT_NEAR(at().z, 0, 1e-4);

    bus->transform().setPosition({30, 0, 0});
    world.step();
    EXPECT_GT(at().x, -10);
    EXPECT_LT(at().x, 20 - 5) << "one frame closes only part of the gap";
    world.runFrames(120);
    EXPECT_NEAR(at().x, 20, 0.01f);
    // Always looking at the bus.
    const Vec3 look = chase->transform().rotation().rotate({0, 0, 1});
    EXPECT_GT(look.x, 0.9f);
}

TEST_F(ChaseCameraTest, ItNeverGoesBelowTheGround) {
    chase->height = -8;  // a content slip, or a bus nosing down past the road's edge
    world.runFrames(10);
    EXPECT_EQ(at().y, chase->groundClearance);
    bus->transform().setPosition({0, -20, 0});
    world.runFrames(60);
    EXPECT_EQ(at().y, chase->groundClearance);
}

}  // namespace
}  // namespace br::engine::test
