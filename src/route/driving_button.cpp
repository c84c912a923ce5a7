/*
 * Gives a driving button its pulse and effect through the isBreak flag of the scene's
 * DrivingControlsManager: a press clears it, a release sets it, and feedback runs only when that
 * changes its value.
 */
#include "route/driving_button.h"

#include "game_common/scene_checks.h"
#include "platform/runtime.h"
#include "progress/game_manager.h"
#include "route/driving_controls_manager.h"
#include "route/p_bus_properties.h"

namespace br {

DrivingControlsManager* DrivingButton::manager() {
    if (auto* m = runtime().FindObjectOfType<DrivingControlsManager>()) return m;
    reportProblem(*this, "the scene has no DrivingControlsManager; the button gives no feedback");
    return nullptr;
}

void DrivingButton::OnPointerDown() {
    DrivingControlsManager* m = manager();
    if (!m) return;
    // Tested before it is cleared, so a second button pressed while one is held finds it false and
    // stays quiet.
    if (m->isBreak) feedback(true);
    m->isBreak = false;
}

void DrivingButton::OnPointerUp() {
    DrivingControlsManager* m = manager();
    if (!m) return;
    if (!m->isBreak) feedback(false);
    m->isBreak = true;
}

void DrivingButton::feedback(bool shown) {
    GameManager* gm = GameManager::require(*this, "the driving button's pulse and effect");
    if (!gm) return;
    // Pulses before the vehicle is looked up, so the pulse doesn't depend on finding one.
    gm->Vibrate();
    pBusProperties* vehicle =
        entryAt(*this, gm->VehicleModels, GameManager::VehicleNumber, "GameManager.VehicleModels");
    if (!vehicle) return;
    if (GameObject* effect = vehicle->gameObject().child(0))
        effect->SetActive(shown);
    else
        reportProblem(*this, vehicle->gameObject().path() + " has no child 0 to show while a control is held");
}

}  // namespace br
