/*
 * Starts a level by activating the Levels entry at GameManager's LevelNumber; this list must keep
 * the order of GameManager's levels, from which the vehicle takes its route.
 */
#include "progress/mode_properties.h"

#include "game_common/scene_checks.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"

namespace br {

void ModeProperties::describe(Describer& d) { d.field("Levels", Levels); }

void ModeProperties::OnEnable() {
    if (LevelProperties* level = entryAt(*this, Levels, GameManager::LevelNumber, "Levels"))
        level->gameObject().SetActive(true);
}

}  // namespace br
