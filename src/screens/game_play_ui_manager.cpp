/*
 * Runs the level scene's screen: menu panels, coin labels, sound and vibration switches, outcome
 * screens and the showroom. Start puts these in their opening state and then, after a retry, goes
 * straight into the level. Otherwise the level begins when SelectOrBuy finds the shown vehicle
 * selectable; both ways call GameManager::StartLevelLoads. The two switches and the retry flag are
 * static, so they carry over the scene load made by Restart, while coins and the selected vehicle
 * are kept in the preferences.
 */
#include "screens/game_play_ui_manager.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "platform/audio.h"
#include "platform/links.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "screens/level_complete_panel.h"
#include "screens/showroom.h"

namespace br {

Ref<GamePlayUIManager> GamePlayUIManager::instance;
// True means muted.
bool GamePlayUIManager::audioCheck = false;
// True means vibration is off, the opposite sense of GameManager's isVibraion.
bool GamePlayUIManager::vibrationCheck = false;

void GamePlayUIManager::resetProcessValues() {
    instance.reset();
    // Awake sets this together with instance, so both are cleared together; a later Awake fills
    // them only if instance is empty.
    setCurrent({});
    audioCheck = false;
    vibrationCheck = false;
}

void GamePlayUIManager::describe(Describer& d) {
    d.field("levelFailPanel", levelFailPanel);
    d.field("gamePanel", gamePanel);
    d.field("notEnoughCoinsPanel", notEnoughCoinsPanel);
    d.field("storePanel", storePanel);
    d.field("instructionPanel1", instructionPanel1);
    d.field("instructionPanel2", instructionPanel2);
    d.field("levelCompletePanel", levelCompletePanel);
    d.field("currentLevel", currentLevel);
    d.field("moneyText", moneyText);
    d.field("moneyText2", moneyText2);
    d.field("soundOnBtn", soundOnBtn);
    d.field("soundOffBtn", soundOffBtn);
    d.field("vibrationOnBtn", vibrationOnBtn);
    d.field("vibrationOffnBtn", vibrationOffnBtn);
    d.field("completeOverlay", completeOverlay);
    d.field("fadeObj", fadeObj);
    d.field("LiftBtn", LiftBtn);
    d.field("timeText", timeText);
    d.field("m_Panels", m_Panels);
    d.field("m_Cars", m_Cars);
    d.field("m_currentCar", m_currentCar, FieldRule::atLeast(0).about("an index of m_Cars"));
    d.field("m_BtnText", m_BtnText);
    d.field("m_Price", m_Price);
    d.field("_checkpointText", _checkpointText);
    d.field("garage", garage);
    d.field("controlBtns", controlBtns);

    d.op("UpdateMoney", this, &GamePlayUIManager::UpdateMoney);
    d.op("AudioOnOff", this, &GamePlayUIManager::AudioOnOff);
    d.op("VibrationOnOff", this, &GamePlayUIManager::VibrationOnOff);
    d.op("ChangeToSpecific", this, &GamePlayUIManager::ChangeToSpecific);
    d.op("PlayClick", this, &GamePlayUIManager::PlayClick);
    d.op("BackBtn", this, &GamePlayUIManager::BackBtn);
    d.op("OpenURL", this, &GamePlayUIManager::OpenURL);
    d.op("ClossInstructions", this, &GamePlayUIManager::ClossInstructions);
    d.op("LevelComplete", this, &GamePlayUIManager::LevelComplete);
    d.op("LevelFail", this, &GamePlayUIManager::LevelFail);
    d.op("RetryBtn", this, &GamePlayUIManager::RetryBtn);
    d.op("Restart", this, &GamePlayUIManager::Restart);
    d.op("Retry", this, &GamePlayUIManager::Retry);
    d.op("ResetLevels", this, &GamePlayUIManager::ResetLevels);
    d.op("SelectOrBuy", this, &GamePlayUIManager::SelectOrBuy);
    d.op("CarNext", this, &GamePlayUIManager::CarNext);
    d.op("CarPre", this, &GamePlayUIManager::CarPre);
}

void GamePlayUIManager::Awake() {
    // The first screen of a scene keeps the place; a destroyed one reads as absent.
    if (!instance) {
        instance = Ref<GamePlayUIManager>(this);
        setCurrent(Ref<GameScreen>(this));
    }
}

void GamePlayUIManager::Start() {
    // With vibration switched off in this run, nothing at start-up may pulse: the setting is in
    // force before the first operation below that asks for a pulse.
    if (GameManager* gm = GameManager::instance.get(); gm && vibrationCheck) gm->isVibraion = false;

    UpdateMoney();
    // Passing the static values back in brings volume, buttons and GameManager into line with what
    // was chosen before a reload. In a fresh process both are false, so sound and vibration are
    // on.
    AudioOnOff(audioCheck);
    VibrationOnOff(vibrationCheck);
    // Levels count from 0 and the label from 1, so 0 reads "Level 1".
    setLabelText(*this, currentLevel, "Level " + std::to_string(GameManager::LevelNumberContinue + 1), "currentLevel");
    ChangeToSpecific(0);
    ActivateCar();
    setShown(*this, gamePanel, false, "gamePanel");
    // Has to follow the calls above: it hides the panel and garage they show, shows the game panel
    // again and switches on the follow camera that ActivateCar switched off.
    if (GameManager::isRetry) Retry();
    Invoke("showAd", 5.0f);
}

// The operation's name goes only into the text handed to GameManager::require.
void GamePlayUIManager::vibrate(const char* operation) {
    if (GameManager* gm = GameManager::require(*this, std::string(operation) + "'s haptic pulse")) gm->Vibrate();
}

// ---------------------------------------------------------------- HUD and toggles

void GamePlayUIManager::UpdateMoney() {
    // Read from the preferences each time, so a caller that changes the balance must store it
    // before calling.
    const std::string coins = std::to_string(services().prefs->GetInt(keys::kTotalCoins));
    setLabelText(*this, moneyText, coins, "moneyText");
    setLabelText(*this, moneyText2, coins, "moneyText2");
}

// Despite the parameter's name, true mutes: the volume goes to 0 and the off button replaces the
// on button.
void GamePlayUIManager::AudioOnOff(bool sound) {
    vibrate("AudioOnOff");
    audioCheck = sound;
    services().audio->setMasterVolume(audioCheck ? 0.0f : 1.0f);
    setShown(*this, soundOffBtn, audioCheck, "soundOffBtn");
    setShown(*this, soundOnBtn, !audioCheck, "soundOnBtn");
}

// Without a GameManager the choice is still kept in vibrationCheck, and the next scene's Start
// applies it.
void GamePlayUIManager::VibrationOnOff(bool vib) {
    GameManager* gm = GameManager::require(*this, "VibrationOnOff's haptic pulse and switch");
    if (gm) gm->Vibrate();  // follows the setting as it was before this call
    vibrationCheck = vib;
    if (gm) gm->isVibraion = !vibrationCheck;
    setShown(*this, vibrationOffnBtn, vibrationCheck, "vibrationOffnBtn");
    setShown(*this, vibrationOnBtn, !vibrationCheck, "vibrationOnBtn");
}

// Hiding all panels first leaves at most one showing; if objectAt finds none for the index, all
// stay hidden.
void GamePlayUIManager::ChangeToSpecific(int Number) {
    setAllShown(*this, m_Panels, false, "m_Panels");
    if (GameObject* panel = objectAt(*this, m_Panels, Number, "m_Panels")) panel->SetActive(true);
}

void GamePlayUIManager::PlayClick() {
    ChangeToSpecific(1);
    setShown(*this, garage, true, "garage");
    vibrate("PlayClick");
}

void GamePlayUIManager::BackBtn() { ChangeToSpecific(0); }

void GamePlayUIManager::OpenURL(std::string url) {
    services().links->open(url);
    vibrate("OpenURL");
}

void GamePlayUIManager::ClossInstructions() {
    // Closing a panel after the level has failed leaves the clock stopped.
    if (GameManager* gm = GameManager::require(*this, "starting the level clock"); gm && !gm->levelFailed)
        gm->isTime = true;
    setShown(*this, controlBtns, true, "controlBtns");
}

// ---------------------------------------------------------------- outcome screens

void GamePlayUIManager::LevelComplete() {
    // Only the display changes here; the level's completion flags belong to GameManager and are
    // not set.
    vibrate("LevelComplete");
    if (LevelCompletePanel* panel = requireComponent(*this, levelCompletePanel, "levelCompletePanel"))
        panel->gameObject().SetActive(true);
    setShown(*this, gamePanel, false, "gamePanel");
}

void GamePlayUIManager::LevelFail() {
    GameManager* gm = GameManager::instance.get();
    // A completed level can no longer fail, so a late cause is dropped here.
    if (gm && gm->isComplete) {
        Log(" not fail");
        return;
    }
    if (!gm) reportProblem(*this, "the scene has no GameManager; the failure is shown without a completion test");
    if (gm) {
        // A level fails once, by whichever cause comes first, and its clock stays stopped.
        if (gm->levelFailed) return;
        gm->levelFailed = true;
        gm->isTime = false;
    }
    // The panel follows three seconds later. levelFailed is already set, so during that wait a
    // second cause is turned away and ClossInstructions cannot restart the clock.
    StartSequence(FailCor());
}

Sequence GamePlayUIManager::FailCor() {
    co_await Wait{3.0f};
    // Looked up again, since the GameManager that LevelFail used may be gone after the wait.
    if (GameManager* gm = GameManager::require(*this, "the failure's pulse and effect")) {
        gm->Vibrate();
        setShown(*gm, gm->failFX, true, "failFX");
    }
    setShown(*this, levelFailPanel, true, "levelFailPanel");
    setShown(*this, gamePanel, false, "gamePanel");
}

void GamePlayUIManager::RetryBtn() {
    // Set before the load, because the new scene's Start reads it to call Retry.
    GameManager::isRetry = true;
    Restart();
}

// Loads the active scene again. With isRetry false the scene opens on its menu.
void GamePlayUIManager::Restart() {
    const int index = runtime().scenes().activeSceneBuildIndex();
    Log("index  " + std::to_string(index));
    runtime().scenes().LoadScene(index);
    vibrate("Restart");
}

// Starts the level as "Select" does in SelectOrBuy, but picks no vehicle, so
// GameManager::VehicleNumber stays as it was, and shows the game panel in place of the
// instructions.
void GamePlayUIManager::Retry() {
    if (GameManager* gm = GameManager::require(*this, "the retry start")) {
        if (FollowCamera* camera = requireComponent(*this, gm->followCamera, "GameManager.followCamera"))
            camera->gameObject().SetActive(true);
        gm->StartLevelLoads();
    }
    setAllShown(*this, m_Panels, false, "m_Panels");
    setShown(*this, garage, false, "garage");
    setShown(*this, gamePanel, true, "gamePanel");
    // A retry skips the instruction panel whose close shows the driving controls.
    setShown(*this, controlBtns, true, "controlBtns");
    // Cleared once used, or a later plain Restart would skip the menu as well.
    GameManager::isRetry = false;
}

// Empties the whole store, so coins and the selected vehicle go too, not just level progress. The
// reload then fills the labels from the emptied store.
void GamePlayUIManager::ResetLevels() {
    services().prefs->DeleteAll();
    runtime().scenes().LoadScene(runtime().scenes().activeSceneBuildIndex());
    vibrate("ResetLevels");
}

// ---------------------------------------------------------------- showroom

Showroom GamePlayUIManager::showroom() {
    // Built afresh for each call, so nothing held only inside a Showroom lasts until the next one.
    return Showroom(*this, ShowroomSide::GameScene, {m_Cars, m_currentCar, m_BtnText, m_Price});
}

void GamePlayUIManager::ActivateCar() {
    setShown(*this, garage, true, "garage");
    showroom().showCurrent();

    if (GameManager* gm = GameManager::require(*this, "the showroom's camera switch and pulse")) {
        // The camera found is kept in GameManager, where Retry and SelectOrBuy look for it to
        // switch it on again.
        if (!gm->followCamera) gm->followCamera = Ref<FollowCamera>(runtime().FindObjectOfType<FollowCamera>());
        if (FollowCamera* camera = requireComponent(*this, gm->followCamera, "GameManager.followCamera"))
            camera->gameObject().SetActive(false);
        gm->Vibrate();
    }
}

void GamePlayUIManager::CarNext() {
    showroom().next();
    ActivateCar();
}

void GamePlayUIManager::CarPre() {
    showroom().previous();
    ActivateCar();
}

void GamePlayUIManager::SelectOrBuy() {
    vibrate("SelectOrBuy");
    if (!requireComponent(*this, m_BtnText, "m_BtnText")) return;

    // The caption decides what a press does, so whatever writes it must use exactly "Select" or
    // "Buy"; with other text a press only pulses.
    if (m_BtnText->text() == "Select") {
        if (GameManager* gm = GameManager::require(*this, "starting the level")) {
            if (FollowCamera* camera = requireComponent(*this, gm->followCamera, "GameManager.followCamera"))
                camera->gameObject().SetActive(true);
            // The vehicle just picked is the one driven.
            GameManager::VehicleNumber = m_currentCar;
            gm->StartLevelLoads();
        }
        // Stored even when there was no GameManager to start the level.
        services().prefs->SetInt(keys::kCarSelected, m_currentCar);
        setAllShown(*this, m_Panels, false, "m_Panels");
        setShown(*this, garage, false, "garage");
        // The clock is not started here: closing the instructions does that, through
        // ClossInstructions, which also shows the driving controls.
        setShown(*this, instructionPanel1, true, "instructionPanel1");
        Log("panel " + toLogText(gamePanel.get()));
    }
    // A press that selected has left the caption at "Select", so at most one branch runs.
    if (m_BtnText && m_BtnText->text() == "Buy" && !showroom().owns(m_currentCar) && m_currentCar != 0) {
        // Vehicle 0 and vehicles already owned do not get this far. Any result other than Bought,
        // whatever its cause, opens the not-enough-coins panel.
        if (showroom().buyCurrent() == Showroom::Purchase::Bought)
            UpdateMoney();
        else
            setShown(*this, notEnoughCoinsPanel, true, "notEnoughCoinsPanel");
    }
}

}  // namespace br
