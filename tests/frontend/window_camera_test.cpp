// The window's view: the active camera of highest depth, with its field of view, over the follow camera.
#include <gtest/gtest.h>

#include "render/render_snapshot.h"
#include "engine/builtin_components.h"
#include "window_fixture.h"

namespace br::app::window::test {
namespace {

using WindowCamera = WindowFixtureTest;

TEST_F(WindowCamera, TheActiveCameraOfHighestDepthGivesTheViewAndItsFieldOfView) {
    load(kSceneViewScene);
    engine::SceneObject& boarding = world().createObject("Boarding");
    boarding.transform().setPosition({4, 2, -6});
    auto& camera = world().addComponent<engine::CameraComponent>(boarding);
    camera.setDepth(1);
    camera.setFieldOfView(40);
    engine::SceneObject& low = world().createObject("Low");
    world().addComponent<engine::CameraComponent>(low).setDepth(-1);
    world().awaken({&boarding, &low});
    world().step();

    render::RenderSnapshot snap = render::snapshotForRender(world());
    EXPECT_TRUE(snap.view.fromSceneCamera);
    EXPECT_EQ(snap.view.position, boarding.position());
    EXPECT_EQ(snap.view.fieldOfView, 40);

    // Off, the picture goes back to the follow camera (the scene's only other view).
    boarding.SetActive(false);
    low.SetActive(false);
    snap = render::snapshotForRender(world());
    EXPECT_EQ(snap.view.position, object("Camera").position());
}

}  // namespace
}  // namespace br::app::window::test
