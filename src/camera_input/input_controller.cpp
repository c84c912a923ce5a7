#include "camera_input/input_controller.h"

#include "game_common/scene_checks.h"
#include "progress/game_manager.h"

namespace br {

void InputController::Start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return reportProblem(*this, "no GameManager in the scene: no level to find");
    // An index outside the levels leaves the reference empty, said once by entryAt.
    _levelProperties = Ref<LevelProperties>(entryAt(*this, gm->levels, GameManager::LevelNumber, "GameManager.levels"));
}

}  // namespace br
