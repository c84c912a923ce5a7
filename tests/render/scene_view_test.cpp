#include "render/render_snapshot.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/mesh_renderer.h"

#include "frontend/window_fixture.h"

namespace br::app::render::test {
using namespace window::test;  // the game session on the window fixtures
namespace {

constexpr float kAspect = 16.0f / 9.0f;

render::Mat4 viewProjection(const render::ViewPose& view) {
    return render::perspective(60, kAspect, 0.3f, 3000) * render::viewFromPose(view.position, view.rotation);
}

bool onScreen(Vec3 ndc) { return ndc.x > -1 && ndc.x < 1 && ndc.y > -1 && ndc.y < 1 && ndc.z > -1 && ndc.z < 1; }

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

// The fixture's colliders, triggers of every kind and its bus have no mesh renderer: the window
// used to draw them as coloured boxes, which in the shipped game put stray slabs and pillars on
// screen. Only a mesh renderer draws.
TEST_F(WindowSceneView, CollidersTriggersAndVehiclesWithoutAMeshDrawNothing) {
    load(kSceneViewScene);
    world().step();
    EXPECT_TRUE(render::snapshotForRender(world()).items.empty());

    // Given a mesh, the crate is drawn once, where its parent's position, scale and turn put it.
    object("Stack").setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
    world().addComponent<engine::MeshRenderer>(object("Stack/Crate"));
    const render::RenderSnapshot snap = render::snapshotForRender(world());
    ASSERT_EQ(snap.items.size(), 1u);
    // Stack at 0,0,50 scaled 2 and turned 90 degrees right: the crate's local 1,0,0 becomes 0,0,-2,
    // and its unit box is 2 m wide.
    EXPECT_NEAR((snap.items[0].centre - Vec3{0, 0, 48}).length(), 0, 1e-3f);
    const Vec3 corner = render::transformPoint(snap.items[0].model, {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 1, 1e-4);
    EXPECT_NEAR(corner.y, 1, 1e-4);
    EXPECT_NEAR(corner.z, 47, 1e-4);
}

TEST_F(WindowSceneView, ViewFromTheActiveFollowCameraElseAnOverviewOfWhatIsDrawn) {
    load(kSceneViewScene);
    world().step();  // the chase camera takes its place behind the bus
    const render::ViewPose chase = render::snapshotForRender(world()).view;
    EXPECT_TRUE(chase.fromSceneCamera);
    EXPECT_EQ(chase.position, object("Camera").position());
    const Vec3 bus = render::transformPoint(viewProjection(chase), {0, 1.5f, 0});
    EXPECT_NEAR(bus.x, 0, 1e-4) << "the bus is in the middle of the picture";
    EXPECT_TRUE(onScreen(bus));

    // Without a camera, the view stands back until every drawn thing, near or far, is in the picture.
    for (const char* path : {"Wall", "Finish", "Stack/Crate"}) world().addComponent<engine::MeshRenderer>(object(path));
    object("Camera").SetActive(false);
    const render::RenderSnapshot overview = render::snapshotForRender(world());
    EXPECT_FALSE(overview.view.fromSceneCamera);
    ASSERT_EQ(overview.items.size(), 3u);
    const render::Mat4 m = viewProjection(overview.view);
    for (const auto& item : overview.items)
        EXPECT_TRUE(onScreen(render::transformPoint(m, item.centre)))
            << "item at " << item.centre.x << "," << item.centre.y << "," << item.centre.z << " is out of view";
}

}  // namespace
}  // namespace br::app::render::test
