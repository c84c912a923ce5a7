// The controller of the gameplay scene: loads the saved progress into process-wide values, owns the
// scene's levels and drivable vehicles, shows the current level when play begins, runs the timed
// level-completion sequence, and is the one gate for haptic feedback.
#pragma once

#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/vehicle.h"

namespace br {

class LevelProperties;
class pBusProperties;

class GameManager final : public Component {
public:
    BR_COMPONENT_TYPE("GameManager")

    // Process-wide values: they outlive scene loads and are lost when the program ends.
    static Ref<GameManager> instance;  // the live manager of the current scene
    static int LevelNumber;            // index into levels of the level to play
    static int LevelNumberContinue;    // levels completed
    static int VehicleNumber;          // index into VehicleModels of the vehicle to spawn
    static bool isRetry;               // a retry was asked for before the scene was reloaded
    // Puts the values above back as at program start.
    static void resetProcessValues();

    // Scene fields.
    std::vector<Ref<LevelProperties>> levels;
    bool isVibraion = true;
    Ref<AudioSource> checkPointSound;
    Ref<AudioSource> coinPick;
    ObjectRef failFX;
    ObjectRef victoryFX;
    ObjectRef swipeDetection;
    std::vector<Ref<br::pBusProperties>> VehicleModels;
    Ref<br::pBusProperties> pBusProperties;  // the vehicle spawned for the current level
    Ref<FollowCamera> followCamera;
    bool isTime = false;  // the level clock runs while set
    int tIndex = 0;
    bool isComplete = false;     // the completion sequence has begun; failures are ignored from then on
    bool levelComplete = false;  // latch: one completion sequence per manager
    bool levelFailed = false;    // latch: the level has failed; it neither completes nor fails again

    void describe(Describer& d) override;
    void Awake() override;

    // Deactivates every level, then activates levels[LevelNumber], whose enabling step spawns the
    // vehicle and starts the clock.
    void StartLevelLoads();
    // Starts the completion sequence once per manager.
    void LeveComplete();
    Sequence CompleteCor();
    // A medium (Vibrate) or heavy (HighVibrate) impact pulse while haptics are on.
    void Vibrate();
    void HighVibrate();

    // The live manager of the scene, or null after a diagnostic line on `who` saying what is skipped.
    static GameManager* require(const Component& who, std::string_view skipped);

private:
    void loadSavedProgress();
};

}  // namespace br
