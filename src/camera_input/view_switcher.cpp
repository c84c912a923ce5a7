/*
 * Keeps at most one view object active and the pointer lock in step with it. Start and NextView
 * both go through ShowView, which records the choice, retargets the chosen view and switches the
 * objects. Update then takes the pointer while a mouse-look view is up, and locked_ remembers that
 * until release.
 */
#include "camera_input/view_switcher.h"

#include "camera_input/car_camera.h"
#include "camera_input/smooth_follow_position.h"
#include "camera_input/smooth_mouse_look.h"
#include "game_common/scene_checks.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "progress/game_manager.h"
#include "route/p_bus_properties.h"

namespace br {

void ViewSwitcher::ShowView(int index) {
    const int count = static_cast<int>(views.size());
    if (index < -1 || index >= count) {
        reportProblem(*this, outOfRangeMessage("views", index, views.size()) + "; the driving camera is shown");
        index = -1;
    }
    current = index;
    for (int i = 0; i < count; ++i) {
        GameObject* view = views[static_cast<std::size_t>(i)].get();
        // An empty entry keeps its place in the order; choosing it activates no view, which leaves
        // the driving camera.
        if (!view) continue;
        // Targets are set before activation, so the view does not come up still aimed at an
        // earlier vehicle.
        if (i == current && followDriven) pointAtDrivenVehicle(*view);
        view->SetActive(i == current);
    }
    // This has to follow the loop, because looksByMouse asks whether the chosen view is active.
    if (!looksByMouse()) release();
}

void ViewSwitcher::pointAtDrivenVehicle(GameObject& view) const {
    // Before play starts (or in a scene without a game manager) the view keeps the scene's targets.
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const int n = GameManager::VehicleNumber;
    if (n < 0 || n >= static_cast<int>(gm->VehicleModels.size())) return;
    pBusProperties* bus = gm->VehicleModels[static_cast<std::size_t>(n)].get();
    if (!bus || !bus->gameObject().activeInHierarchy()) return;
    const ObjectRef vehicle = bus->gameObject().ref();
    if (auto* chase = view.GetComponent<CarCamera>()) chase->cameraTarget = vehicle;
    if (auto* follow = view.GetComponent<smoothFollowPosition>()) follow->target = vehicle;
}

void ViewSwitcher::NextView() {
    const int count = static_cast<int>(views.size());
    // With three views the cycle runs -1, 0, 1, 2, -1; with none it stays at -1.
    ShowView(current + 1 < count ? current + 1 : -1);
}

bool ViewSwitcher::looksByMouse() const {
    // current and views are public, so the index is checked again here.
    if (current < 0 || current >= static_cast<int>(views.size())) return false;
    GameObject* view = views[static_cast<std::size_t>(current)].get();
    return view && view->activeInHierarchy() && view->GetComponent<SmoothMouseLook>();
}

void ViewSwitcher::Update() {
    // Paused, the look gives the pointer back every frame; taking it again waits for the game.
    if (!looksByMouse() || runtime().time().timeScale() <= 0) return;
    IInput& input = *services().input;
    input.setPointerLocked(true);
    input.setPointerVisible(false);
    locked_ = true;
}

void ViewSwitcher::release() {
    // Without this check, showing a view that has no mouse look would unlock a pointer this object
    // never locked.
    if (!locked_) return;
    locked_ = false;
    IInput& input = *services().input;
    input.setPointerLocked(false);
    input.setPointerVisible(true);
}

// Gives the pointer back when the switcher is turned off while a mouse-look view is still shown.
void ViewSwitcher::OnDisable() { release(); }

}  // namespace br
