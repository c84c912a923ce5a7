/*
 * Builds one line from two static toggle flags whenever the component is enabled; a flag that is
 * true reads as "off", a false one as "on".
 */
#include "screens/settings_state_label.h"

#include <string>

#include "game_common/scene_checks.h"
#include "screens/game_play_ui_manager.h"

namespace br {

void SettingsStateLabel::OnEnable() {
    const std::string sound = GamePlayUIManager::audioCheck ? "Sound: off" : "Sound: on";
    const std::string vibration = GamePlayUIManager::vibrationCheck ? "Vibration: off" : "Vibration: on";
    setLabelText(*this, label, sound + "    " + vibration, "label");
}

}  // namespace br
