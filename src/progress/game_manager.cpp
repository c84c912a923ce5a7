/*
 * Keeps the player's progress in statics that survive a scene reload and carries a level from
 * loading to completion. Awake fills the statics from the preferences, brings them into the range
 * of this scene's lists and derives tIndex from the result. StartLevelLoads then shows the level
 * that LevelNumber picks, so it has to run after Awake. LeveComplete starts CompleteCor, which
 * spreads the celebration, the saving and the closing panel over about five seconds.
 */
#include "progress/game_manager.h"

#include <string>

#include "ads/bus_ads_manager.h"
#include "game_common/game_screen.h"
#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "game_common/stored_values.h"
#include "game_common/t_index.h"
#include "platform/haptics.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "progress/level_properties.h"
#include "route/p_bus_properties.h"

namespace br {

Ref<GameManager> GameManager::instance;
int GameManager::LevelNumber = 0;
int GameManager::LevelNumberContinue = 0;
int GameManager::VehicleNumber = 0;
bool GameManager::isRetry = false;

// Touches memory only: the stored preferences stay, and the next Awake reads the numbers back from
// them.
void GameManager::resetProcessValues() {
    instance.reset();
    LevelNumber = 0;
    LevelNumberContinue = 0;
    VehicleNumber = 0;
    isRetry = false;
}

void GameManager::describe(Describer& d) {
    d.field("levels", levels);
    d.field("isVibraion", isVibraion);
    d.field("checkPointSound", checkPointSound);
    d.field("coinPick", coinPick);
    d.field("failFX", failFX);
    d.field("victoryFX", victoryFX);
    d.field("swipeDetection", swipeDetection);
    d.field("VehicleModels", VehicleModels);
    d.field("pBusProperties", pBusProperties);
    d.field("followCamera", followCamera);
    d.field("isTime", isTime);
    d.field("tIndex", tIndex, FieldRule::between(0, 2).about("set from the level number at the start of a level"));
    d.field("isComplete", isComplete);
    d.field("levelComplete", levelComplete);
    d.field("levelFailed", levelFailed);
    d.op("StartLevelLoads", this, &GameManager::StartLevelLoads);
    d.op("LeveComplete", this, &GameManager::LeveComplete);
    d.op("Vibrate", this, &GameManager::Vibrate);
    d.op("HighVibrate", this, &GameManager::HighVibrate);
}

GameManager* GameManager::require(const Component& who, std::string_view skipped) {
    if (GameManager* gm = instance.get()) return gm;
    reportProblem(who, "the scene has no GameManager; " + std::string(skipped) + " is skipped");
    return nullptr;
}

// Runs with the scene's creation steps, so every first-frame step sees the loaded values.
void GameManager::Awake() {
    // A handle that is still live is kept, so a second manager waking beside it does not take
    // over, though it does reload the shared numbers below.
    if (!instance) instance = Ref<GameManager>(this);
    // Has to come before tIndexFor, which needs the corrected LevelNumber.
    loadSavedProgress();
    Log(std::to_string(LevelNumber));
    tIndex = tIndexFor(LevelNumber);
    Log(std::to_string(tIndex) + "  t index");
    if (BusAdsManager* ads = BusAdsManager::Instance.get())
        ads->ShowSmartBanner();
    else
        reportProblem(*this, "there is no BusAdsManager; the smart banner is not asked for");
}

void GameManager::loadSavedProgress() {
    IPreferences& prefs = *services().prefs;
    LevelNumber = prefs.GetInt(keys::kLevel);
    LevelNumberContinue = prefs.GetInt(keys::kLevelContinue);
    VehicleNumber = prefs.GetInt(keys::kCarSelected);

    // A store written by a build with more levels can name a level this scene lacks.
    const int count = static_cast<int>(levels.size());
    // With no levels there is nothing to wrap into, and the remainder below would divide by zero,
    // so the stored number is then left as it is.
    if (count > 0 && (LevelNumber < 0 || LevelNumber >= count)) {
        // In C++ the remainder takes the sign of the dividend, hence the added count and the
        // second remainder. With 5 levels, 7 gives 2, and -1 gives (-1 + 5) % 5 = 4.
        const int wrapped = ((LevelNumber % count) + count) % count;
        reportProblem(*this, "stored \"Level\" " + std::to_string(LevelNumber) + " is outside the " +
                                 std::to_string(count) + " levels of this scene; level " + std::to_string(wrapped) +
                                 " is played instead");
        // Corrects the static only; the stored key keeps its old value until CompleteCor writes
        // the next level.
        LevelNumber = wrapped;
    }
    // A stored vehicle this scene lacks would spawn nothing; vehicle 0 is always owned.
    const int vehicles = static_cast<int>(VehicleModels.size());
    if (vehicles > 0 && (VehicleNumber < 0 || VehicleNumber >= vehicles)) {
        reportProblem(*this, "stored \"CarSelected\" " + std::to_string(VehicleNumber) + " is outside the " +
                                 std::to_string(vehicles) + " vehicles of this scene; vehicle 0 is driven instead");
        VehicleNumber = 0;
    }
}

void GameManager::StartLevelLoads() {
    // The chosen level is switched off with the others, so even one that was already active goes
    // from off to on below and runs its enabling step.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (LevelProperties* level = entryAt(*this, levels, i, "levels")) level->gameObject().SetActive(false);
    if (LevelProperties* level = entryAt(*this, levels, LevelNumber, "levels")) level->gameObject().SetActive(true);
    Log(std::to_string(LevelNumber) + " in levels");
    Log(std::to_string(tIndex) + "  t index");
}

void GameManager::LeveComplete() {
    // A failed level stays failed: a finish reached after the clock ran out completes nothing.
    if (levelComplete || levelFailed) return;
    StartSequence(CompleteCor());
    // Nothing in this class clears the latch, so reaching the finish again cannot advance the
    // level or pay the coins twice.
    levelComplete = true;
}

Sequence GameManager::CompleteCor() {
    isComplete = true;
    co_await Wait{2.0f};

    setShown(*this, victoryFX, true, "victoryFX");
    GameScreen* hud = GameScreen::current();
    // Without a screen only the display is lost; the level and the coins are still stored below.
    if (!hud) reportProblem(*this, "the scene has no GamePlayUIManager; the complete overlay and coins are not shown");
    if (hud) setShown(*hud, hud->completeOverlay, true, "completeOverlay");

    IPreferences& prefs = *services().prefs;
    // Raises the stored count only; the static LevelNumberContinue picks it up at the next Awake.
    addToStoredInt(prefs, keys::kLevelContinue, 1);

    Log(std::to_string(LevelNumber) + " in levels");
    // From here on LevelNumber names the next level, although the finished one is still on show.
    ++LevelNumber;
    // Finishing the last level leads back to the first: with 10 levels, 9 becomes 10 and then 0.
    if (LevelNumber >= static_cast<int>(levels.size())) LevelNumber = 0;
    Log(std::to_string(LevelNumber) + " in levels");
    prefs.SetInt(keys::kLevel, LevelNumber);

    addToStoredInt(prefs, keys::kTotalCoins, 200);
    if (hud) hud->UpdateMoney();

    co_await Wait{3.0f};

    // Looked up again because the screen found before the wait may be gone three seconds later.
    hud = GameScreen::current();
    if (!hud) {
        reportProblem(*this, "the scene has no GamePlayUIManager; the level-complete panel is not shown");
        co_return;
    }
    setShown(*hud, hud->completeOverlay, false, "completeOverlay");
    hud->LevelComplete();
}

void GameManager::Vibrate() {
    if (!isVibraion) return;
    services().haptics->impactMedium();
}

void GameManager::HighVibrate() {
    if (!isVibraion) return;
    services().haptics->impactHeavy();
}

}  // namespace br
