// What the rest of the game uses of the gameplay scene's screen: the widgets that the game manager,
// the level clock, the vehicle's route and the ad manager show and fill, and the three screen
// operations they call. The HUD (screens/game_play_ui_manager.h) is its one implementation. The
// libraries below the screens reach the HUD through this face, at once and in the order they call
// it, so they never include the screens, while the screens call down into them freely.
#pragma once

#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class GameScreen : public Component {
public:
    // The screen of the current scene: always the object GamePlayUIManager::instance names, or null
    // when there is none or it has been destroyed.
    static GameScreen* current() { return current_.get(); }

    // Widgets other parts of the game show, hide or fill; the HUD's scene fields.
    ObjectRef gamePanel;
    ObjectRef instructionPanel2;
    ObjectRef completeOverlay;
    Ref<Image> fadeObj;
    Ref<Text> timeText;
    Ref<Text> _checkpointText;

    // Shows the stored coin balance.
    virtual void UpdateMoney() = 0;
    // The level-complete screen.
    virtual void LevelComplete() = 0;
    // The failure path: shows the fail panel later unless the level is completing or has failed.
    virtual void LevelFail() = 0;

protected:
    // Only the HUD names the current screen, in the same step that sets its own instance.
    static void setCurrent(Ref<GameScreen> screen) { current_ = screen; }

private:
    static inline Ref<GameScreen> current_;
};

}  // namespace br
