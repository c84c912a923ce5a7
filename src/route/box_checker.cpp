/*
 * Fails the level on the vehicle's first exit from this volume, then ignores later exits.
 */
#include "route/box_checker.h"

#include "game_common/fail_reason.h"
#include "game_common/game_screen.h"
#include "game_common/scene_checks.h"

namespace br {

void BoxChecker::OnTriggerExit(GameObject& other) {
    if (other.layer() != kVehicleLayer || isChecked) return;
    if (GameScreen* hud = GameScreen::current()) {
        FailReason::note(FailReason::leftArea(gameObject().name()));
        hud->LevelFail();
    } else
        reportProblem(*this, "the scene has no GamePlayUIManager; leaving the guarded area fails nothing");
    // Latched without a HUD too, so the problem is reported once.
    isChecked = true;
}

}  // namespace br
