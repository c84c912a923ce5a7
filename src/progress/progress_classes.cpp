/*
 * Hands the scene components of game flow to the registrar, together with the function that clears
 * their shared statics.
 */
#include "progress/progress_classes.h"

#include "progress/game_manager.h"
#include "progress/level_complete_data.h"
#include "progress/level_properties.h"
#include "progress/level_title.h"
#include "progress/m_level_manager.h"
#include "progress/mode_properties.h"

namespace br {

void registerProgressClasses(ClassRegistrar& registrar) {
    registrar.add<GameManager>();
    registrar.add<LevelProperties>();
    registrar.add<LevelTitle>();
    registrar.add<ModeProperties>();
    registrar.add<LevelCompleteData>();
    registrar.add<M_LevelManager>();
    // Only the function's address is passed; nothing is reset here.
    registrar.addProcessReset(&GameManager::resetProcessValues);
}

}  // namespace br
