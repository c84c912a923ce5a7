// The player's choice of view: the driving camera, then each view in turn; the pointer locked and
// hidden only while a mouse-look view is shown and the game runs.
#include "camera_input/car_camera.h"
#include "camera_input/input_control.h"
#include "camera_input/smooth_follow_position.h"
#include "camera_input/smooth_mouse_look.h"
#include "camera_input/view_switcher.h"
#include "camera_input_fixture.h"
#include "progress/game_manager.h"
#include "route/p_bus_properties.h"

namespace br::test {
namespace {

// Checks which view object is active and whether the pointer is locked as ViewSwitcher is told to
// show a view, step to the next one or switch off. Index -1 stands for the driving camera, in
// which case both listed views are inactive; 0 is the free look view with the mouse look, 1 the
// chase view. The views are listed before awaken, and the frame run in SetUp precedes every check.
// The last test builds its own scene with vehicles to follow the camera target.
class ViewSwitcherTest : public CameraInputTest {
protected:
    engine::SceneObject& freeLook = object("FreeLookCamera");
    engine::SceneObject& chase = object("ChaseCamera");
    engine::SceneObject& switcherObject = object("Views");
    ViewSwitcher& views = add<ViewSwitcher>(switcherObject);

    void SetUp() override {
        add<engine::CameraComponent>(freeLook);
        add<InputControl>(freeLook);
        add<smoothFollowPosition>(freeLook);
        add<SmoothMouseLook>(freeLook);
        add<engine::CameraComponent>(chase);
        views.views = {freeLook.ref(), chase.ref()};
        awaken({&freeLook, &chase, &switcherObject});
        frames();
    }
    // Puts both active flags into one string, so a test also notices two views shown at once; "--"
    // means neither is.
    std::string shown() const {
        return std::string(freeLook.activeSelf() ? "free" : "-") + (chase.activeSelf() ? "chase" : "-");
    }
};

TEST_F(ViewSwitcherTest, CyclesFromTheDrivingCameraThroughEachViewAndBack) {
    EXPECT_EQ(shown(), "--");
    // The third step returns to the driving camera and the fourth starts the round again at the
    // first view.
    const char* expected[] = {"free-", "-chase", "--", "free-"};
    for (const char* e : expected) {
        views.NextView();
        EXPECT_EQ(shown(), e);
    }
}

TEST_F(ViewSwitcherTest, LocksThePointerOnlyWhileTheMouseLookViewIsShownAndTheGameRuns) {
    frames();
    EXPECT_FALSE(input.pointerLocked());
    views.ShowView(0);
    frames();
    EXPECT_TRUE(input.pointerLocked());
    EXPECT_FALSE(input.pointerVisible());
    world.setTimeScale(0);  // paused
    // Frames still run at time scale 0, and the switcher must let go of the pointer in them so
    // that it can be used during the pause.
    frames(3);
    EXPECT_FALSE(input.pointerLocked());
    EXPECT_TRUE(input.pointerVisible());
    world.setTimeScale(1);
    frames();
    EXPECT_TRUE(input.pointerLocked());
    views.NextView();  // the chase view turns by nothing
    // Checked before any frame runs: NextView itself releases the pointer. The check after the
    // next frame shows that it isn't locked again.
    EXPECT_FALSE(input.pointerLocked());
    EXPECT_TRUE(input.pointerVisible());
    frames();
    EXPECT_FALSE(input.pointerLocked());
}

TEST_F(ViewSwitcherTest, AViewOutsideTheListShowsTheDrivingCameraWithOneLine) {
    views.ShowView(0);
    // View 0 is showing at this point, so the bad index must also hide it and not just be refused.
    views.ShowView(7);
    EXPECT_EQ(shown(), "--");
    EXPECT_EQ(views.current, -1);
    std::size_t said = 0;
    for (const auto& line : diagnostics()) said += line.starts_with("ViewSwitcher on Views: views has no entry 7");
    EXPECT_EQ(said, 1u);
}

TEST_F(ViewSwitcherTest, SwitchedOffItGivesThePointerBack) {
    views.ShowView(0);
    frames();
    switcherObject.SetActive(false);
    // No frame is run after SetActive, so the pointer has to be released inside that call.
    EXPECT_FALSE(input.pointerLocked());
    EXPECT_TRUE(input.pointerVisible());
}

TEST_F(CameraInputTest, AShownViewIsPointedAtTheVehicleBeingDriven) {
    auto& managerObject = object("GameManager");
    auto& manager = add<GameManager>(managerObject);
    auto& bus0 = object("Bus0");
    auto& bus1 = object("Bus1", {40, 0, 0});
    manager.VehicleModels = {Ref<pBusProperties>(&add<pBusProperties>(bus0)),
                             Ref<pBusProperties>(&add<pBusProperties>(bus1))};
    auto& view = object("ChaseCamera");
    add<engine::CameraComponent>(view);
    auto& chase = add<CarCamera>(view);
    // Starts on the other bus, so that finding bus1 afterwards proves ShowView changed the target.
    chase.cameraTarget = bus0.ref();
    auto& views = add<ViewSwitcher>(object("Views"));
    views.views = {view.ref()};
    awaken({&managerObject, &bus0, &bus1, &view, static_cast<engine::SceneObject*>(&views.gameObject())});
    // Chosen after awaken, so the vehicle has to be looked up when the view is shown.
    GameManager::VehicleNumber = 1;
    views.ShowView(0);
    EXPECT_EQ(chase.cameraTarget.get(), &bus1);
    // The number is static and would carry over into later tests; a failed EXPECT doesn't end the
    // test, so this line is still reached.
    GameManager::VehicleNumber = 0;
}

}  // namespace
}  // namespace br::test
