// The game scene's screen: pre-game panels, the in-play HUD (level, coins, checkpoints, clock), the
// sound and vibration toggles, instruction panels and the fade image, the level outcome screens
// with retry, restart and reset, and the in-game vehicle showroom.
#pragma once

#include <string>
#include <vector>

#include "game_common/game_screen.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui.h"
#include "screens/showroom.h"

namespace br {

class LevelCompletePanel;

class GamePlayUIManager final : public GameScreen {
public:
    BR_COMPONENT_TYPE("GamePlayUIManager")

    // Process-wide values: they survive every reload of the game scene, not the end of the program.
    static Ref<GamePlayUIManager> instance;  // the screen of the current game scene
    static bool audioCheck;                  // true = sound switched off
    static bool vibrationCheck;              // true = vibration switched off
    // Puts the values above back as at program start.
    static void resetProcessValues();

    // Scene fields; gamePanel, instructionPanel2, completeOverlay, fadeObj, timeText and
    // _checkpointText are the GameScreen's, which the rest of the game reaches.
    ObjectRef levelFailPanel;
    ObjectRef notEnoughCoinsPanel;
    ObjectRef storePanel;
    ObjectRef instructionPanel1;
    Ref<LevelCompletePanel> levelCompletePanel;
    Ref<Text> currentLevel;
    Ref<Text> moneyText;
    Ref<Text> moneyText2;
    ObjectRef soundOnBtn;
    ObjectRef soundOffBtn;
    ObjectRef vibrationOnBtn;
    ObjectRef vibrationOffnBtn;
    ObjectRef LiftBtn;
    std::vector<ObjectRef> m_Panels;
    std::vector<ObjectRef> m_Cars;
    int m_currentCar = 0;
    Ref<Text> m_BtnText;
    Ref<Text> m_Price;
    ObjectRef garage;
    ObjectRef controlBtns;

    void describe(Describer& d) override;
    void Awake() override;
    void Start() override;

    // HUD and toggles.
    void UpdateMoney() override;
    void AudioOnOff(bool sound);    // true switches sound off
    void VibrationOnOff(bool vib);  // true switches vibration off
    void ChangeToSpecific(int Number);
    void PlayClick();
    void BackBtn();
    void OpenURL(std::string url);
    void ClossInstructions();

    // Outcome screens.
    void LevelComplete() override;
    void LevelFail() override;
    Sequence FailCor();
    void RetryBtn();
    void Restart();
    void Retry();
    void ResetLevels();

    // Showroom.
    void SelectOrBuy();
    void CarNext();
    void CarPre();

private:
    Showroom showroom();
    void ActivateCar();
    void vibrate(const char* operation);
};

}  // namespace br
