#include "route/box_checker.h"

#include "screens/fail_reason.h"
#include "screens/game_play_ui_manager.h"
#include "game_common/scene_checks.h"

namespace br {

void BoxChecker::OnTriggerExit(GameObject& other) {
    if (other.layer() != kVehicleLayer || isChecked) return;
    if (GamePlayUIManager* hud = GamePlayUIManager::instance.get()) {
        FailReason::note(FailReason::leftArea(gameObject().name()));
        hud->LevelFail();
    }
    else
        reportProblem(*this, "the scene has no GamePlayUIManager; leaving the guarded area fails nothing");
    isChecked = true;
}

}  // namespace br
