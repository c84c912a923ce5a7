#include "screens/settings_state_label.h"

#include <string>

#include "game_common/scene_checks.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "screens/game_play_ui_manager.h"

namespace br {

void SettingsStateLabel::OnEnable() {
    // Without a sound device the toggle changes nothing a player hears: say so, not "on".
    const IAudio* audio = services().audio;
    const std::string sound = audio && !audio->available()    ? "Sound: unavailable"
                              : GamePlayUIManager::audioCheck ? "Sound: off"
                                                              : "Sound: on";
    const std::string vibration = GamePlayUIManager::vibrationCheck ? "Vibration: off" : "Vibration: on";
    setLabelText(*this, label, sound + "    " + vibration, "label");
}

}  // namespace br
