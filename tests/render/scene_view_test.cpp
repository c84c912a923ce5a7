#include "render/scene_view.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"

#include "frontend/window_fixture.h"

namespace br::app::render::test {
using namespace window::test;  // the game session on the window fixtures
namespace {

constexpr float kAspect = 16.0f / 9.0f;

render::Mat4 viewProjection(const render::ViewPose& view) {
    return render::perspective(60, kAspect, 0.3f, 3000) * render::viewFromPose(view.position, view.rotation);
}

bool onScreen(Vec3 ndc) {
    return ndc.x > -1 && ndc.x < 1 && ndc.y > -1 && ndc.y < 1 && ndc.z > -1 && ndc.z < 1;
}

TEST(WindowViewMath, ThePictureIsNotMirrored) {
    // A camera at 0,0,-10 turned a quarter to its right looks along +X; its right is then -Z.
    const Vec3 eye{0, 0, -10};
    const render::ViewPose view{eye, Quat::fromEulerDegrees({0, 90, 0}), true};
    const render::Mat4 m = viewProjection(view);
    const Vec3 ahead = render::transformPoint(m, eye + Vec3{20, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_TRUE(onScreen(ahead));
    EXPECT_GT(render::transformPoint(m, eye + Vec3{20, 0, -5}).x, 0.1f) << "the camera's right is on the right";
    EXPECT_GT(render::transformPoint(m, eye + Vec3{20, 5, 0}).y, 0.1f) << "up is up";
    EXPECT_FALSE(onScreen(render::transformPoint(m, eye + Vec3{-20, 0, 0}))) << "behind the camera";
}

TEST(WindowViewMath, LookRotationPointsForwardAtTheTarget) {
    for (const Vec3 dir : {Vec3{0, 0, 1}, Vec3{3, -2, 5}, Vec3{-4, 1, -1}, Vec3{0, -1, 0.01f}}) {
        const Vec3 f = render::lookRotation(dir).rotate({0, 0, 1});
        const Vec3 want = dir * (1.0f / dir.length());
        EXPECT_NEAR(f.x, want.x, 1e-4);
        EXPECT_NEAR(f.y, want.y, 1e-4);
        EXPECT_NEAR(f.z, want.z, 1e-4);
    }
}

class WindowSceneView : public WindowFixtureTest {};

TEST_F(WindowSceneView, ABoxPerActiveColliderAndVehicleColouredByWhatItIs) {
    load(kSceneViewScene);
    world().step();
    const render::SceneSnapshot snap = render::snapshotScene(world());
    std::map<std::string, Color> byPlace;
    auto key = [](Vec3 c) {
        return std::to_string(std::lround(c.x)) + "," + std::to_string(std::lround(c.y)) + "," +
               std::to_string(std::lround(c.z));
    };
    for (const auto& b : snap.boxes) byPlace[key(b.centre)] = b.color;
    // Hidden and Switched are not drawn; the bus is drawn once, as its collider.
    EXPECT_EQ(snap.boxes.size(), 7u);
    const Color grey = render::boxColor("Untagged", 0, false);
    EXPECT_EQ(byPlace["10,1,0"], grey);
    EXPECT_EQ(grey.a, 1.0f) << "solid colliders are opaque";
    EXPECT_EQ(byPlace["0,2,30"], render::boxColor("Checkpoint", 0, true));
    EXPECT_EQ(byPlace["0,2,80"], render::boxColor("finish", 0, true));
    EXPECT_EQ(byPlace["3,1,20"], render::boxColor("Untagged", kCoinLayer, true));
    EXPECT_EQ(byPlace["-3,1,20"], render::boxColor("Untagged", kPickupLayer, true));
    EXPECT_EQ(byPlace["2,2,50"], grey) << "the crate sits where its parent's position and scale put it";
    EXPECT_EQ(byPlace["0,2,0"], render::kVehicleColor) << "the bus box stands on the bus's position";
    for (const auto& b : snap.boxes)
        if (b.color == render::kVehicleColor) {
            const Vec3 front = render::transformPoint(b.model, {0.5f, -0.5f, 0.5f});
            EXPECT_NEAR(front.x, 1.5f, 1e-4);
            EXPECT_NEAR(front.y, 0, 1e-4);
            EXPECT_NEAR(front.z, 7, 1e-4) << "the bus has its collider's length";
        }

    // Every trigger is see-through, and each kind has a colour of its own.
    const Color kinds[] = {byPlace["0,2,30"], byPlace["0,2,80"], byPlace["3,1,20"], byPlace["-3,1,20"]};
    for (const Color& c : kinds) EXPECT_LT(c.a, 1.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(kinds[i], kinds[j]);
    EXPECT_NE(kinds[0], grey);
}

TEST_F(WindowSceneView, BoxesFollowTheirObjectsScaleRotationAndColliderCentre) {
    load(kSceneViewScene);
    object("Stack").setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
    const render::SceneSnapshot snap = render::snapshotScene(world());
    // Stack at 0,0,50 scaled 2 and turned 90 degrees right: the crate's local 1,0,0 becomes 0,0,-2
    // and its collider centre 0,1,0 rises by 2; its unit box is 2 m wide.
    const render::DrawBox* crate = nullptr;
    for (const auto& b : snap.boxes)
        if ((b.centre - Vec3{0, 2, 48}).length() < 1e-3f) crate = &b;
    ASSERT_NE(crate, nullptr);
    const Vec3 corner = render::transformPoint(crate->model, {0.5f, 0.5f, 0.5f});
    // Local +X turned right becomes world -Z, local +Z becomes +X.
    EXPECT_NEAR(corner.x, 1, 1e-4);
    EXPECT_NEAR(corner.y, 3, 1e-4);
    EXPECT_NEAR(corner.z, 47, 1e-4);
}

TEST_F(WindowSceneView, ABoxUnderAnUnscaledObjectInAScaledOneSitsAndSizesByBoth) {
    load(kSceneViewScene);
    // Stack at 0,0,50 is scaled 2; the shelf inside it is not, and the box on the shelf stands 1 m
    // ahead of it: 2 m in the world, its unit box 2 m wide.
    engine::SceneObject& shelf = world().createObject("Shelf", &object("Stack"));
    engine::SceneObject& box = world().createObject("Box", &shelf);
    box.setLocalPosition({0, 0, 1});
    world().addComponent<engine::BoxColliderComponent>(box);
    world().awaken({&shelf});
    const render::SceneSnapshot snap = render::snapshotScene(world());
    const render::DrawBox* drawn = nullptr;
    for (const auto& b : snap.boxes)
        if ((b.centre - Vec3{0, 0, 52}).length() < 1e-3f) drawn = &b;
    ASSERT_NE(drawn, nullptr);
    const Vec3 corner = render::transformPoint(drawn->model, {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 1, 1e-4);
    EXPECT_NEAR(corner.y, 1, 1e-4);
    EXPECT_NEAR(corner.z, 53, 1e-4);
}

TEST_F(WindowSceneView, ViewFromTheActiveFollowCameraElseAnOverviewOfTheWholeScene) {
    load(kSceneViewScene);
    world().step();  // the chase camera takes its place behind the bus
    const render::SceneSnapshot chase = render::snapshotScene(world());
    EXPECT_TRUE(chase.view.fromSceneCamera);
    EXPECT_EQ(chase.view.position, object("Camera").position());
    const Vec3 bus = render::transformPoint(viewProjection(chase.view), {0, 1.5f, 0});
    EXPECT_NEAR(bus.x, 0, 1e-4) << "the bus is in the middle of the picture";
    EXPECT_TRUE(onScreen(bus));

    object("Camera").SetActive(false);
    const render::SceneSnapshot overview = render::snapshotScene(world());
    EXPECT_FALSE(overview.view.fromSceneCamera);
    const render::Mat4 m = viewProjection(overview.view);
    for (const auto& b : overview.boxes)
        EXPECT_TRUE(onScreen(render::transformPoint(m, b.centre)))
            << "box at " << b.centre.x << "," << b.centre.y << "," << b.centre.z << " is out of view";
}

TEST_F(WindowSceneView, BoxesComeInSceneOrderWithEachVehicleOnceWhereItStands) {
    load(kSceneViewScene);
    // A vehicle without a collider, made last but standing second in the scene, and a second
    // collider on the bus, which is still drawn once.
    engine::SceneObject& van = world().createObject("Van", &object("Wall"));
    van.setLocalPosition({-5, 0, 0});
    world().addComponent<null::KinematicVehicle>(van);
    world().addComponent<engine::BoxColliderComponent>(object("Bus"));
    world().awaken({&van});
    std::vector<std::string> places;
    for (const auto& b : render::snapshotScene(world()).boxes)
        places.push_back(std::to_string(std::lround(b.centre.x)) + "," + std::to_string(std::lround(b.centre.y)) +
                         "," + std::to_string(std::lround(b.centre.z)));
    EXPECT_EQ(places, (std::vector<std::string>{"10,1,0", "5,3,0", "0,2,30", "0,2,80", "3,1,20", "-3,1,20",
                                                "2,2,50", "0,2,0"}));
}

}  // namespace
}  // namespace br::app::render::test
