/*
 * Hands the registrar the component types of the screens and menus, and after them the functions
 * that put back the static values some of those types keep.
 */
#include "screens/screens_classes.h"

#include "game_common/fail_reason.h"
#include "screens/driving_hints.h"
#include "screens/game_play_ui_manager.h"
#include "screens/level_complete_panel.h"
#include "screens/level_name_line.h"
#include "screens/loading.h"
#include "screens/main_menu_script.h"
#include "screens/menu_panel.h"
#include "screens/player_volume.h"
#include "screens/settings_state_label.h"
#include "screens/sound_availability.h"
#include "screens/verdict_panel.h"

namespace br {

void registerScreensClasses(ClassRegistrar& registrar) {
    registrar.add<GamePlayUIManager>();
    registrar.add<LevelCompletePanel>();
    registrar.add<VerdictPanel>();
    registrar.add<MainMenuScript>();
    registrar.add<MenuPanel>();
    registrar.add<PlayerVolume>();
    registrar.add<SettingsStateLabel>();
    registrar.add<LevelNameLine>();
    registrar.add<SoundAvailability>();
    registrar.add<Loading>();
    registrar.add<AdsLoading>();
    registrar.add<FailReason>();
    registrar.add<DrivingHints>();
    // Static members outlive a scene reload, so a type that keeps some needs a reset here as well
    // as its add above. GamePlayUIManager, for one, holds the sound and vibration switches that
    // way.
    registrar.addProcessReset(&GamePlayUIManager::resetProcessValues);
    registrar.addProcessReset(&FailReason::resetProcessValues);
    registrar.addProcessReset(&DrivingHints::resetProcessValues);
}

}  // namespace br
