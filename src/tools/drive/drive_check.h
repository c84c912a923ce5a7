// `busroute check --drive`: plays every level of the gameplay scene with every vehicle of its list
// (`GameManager.VehicleModels`, each picked in the game's showroom as a player would), with the
// autopilot, headless at the fixed frame time, one fresh run per level and vehicle, and prints one
// line for each: the time taken of the limit, the coins and pick-ups collected, the outcome.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

struct DriveCheckOptions {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;
    // A level passes when completed within this share of its time limit.
    double mostShareOfLimit = 0.8;
    // How many of the list's vehicles are driven, from the first; 0 for all of them.
    int vehicles = 0;
    // Who drives: the autopilot, or the keyboard-only driver (KeyDriver) once per seed.
    enum class Driver { Autopilot, Keys } driver = Driver::Autopilot;
    int seeds = 20;
    // The keyboard driver's worst seed must leave this share of the limit in hand.
    double keysLeastInHand = 0.1;
    // With every vehicle of the list driven, the dearest (the last) must finish each level by keys
    // at least this share sooner than the first, median against median: what buying it gives.
    double keysDearestSooner = 0.1;
    // Off: the keyboard driver has neither reverse nor the lift, as before either existed.
    bool keysCanRecover = true;
    // How many of the levels are driven, from the first; 0 for all of them.
    int levels = 0;
    // Set: each drive's level attempt is recorded as a replay in this folder, named
    // "<Level>--<Bus>--<driver>.replay" ("-seed<N>" after the keyboard driver's).
    std::optional<std::filesystem::path> recordDir;
    std::string gameVersion;
};

// 0 when every level passes with every vehicle; 1 when one drive does not (or none could be played).
int driveEveryLevel(const DriveCheckOptions& options, std::ostream& out);

// One drive by the autopilot, as `driveEveryLevel` plays it, of the level at `index` of the game's
// list with the vehicle at `bus`, the level's clock never running out: how long the level takes,
// whatever its limit. Empty when the game could not be started at all.
struct UntimedDrive {
    bool gameReached = false;  // a GameManager was seen
    int levelsInScene = 0, busesInScene = 0;
    std::string level, levelPath, bus;  // "Level3", "Levels/Level3", "Bus0"
    float limit = 0;                    // the level's own
    bool completed = false;
    float taken = 0;     // seconds of the level's clock
    std::string whyNot;  // when not completed: "it left a guarded area after 12.3 s"
};
std::optional<UntimedDrive> driveUntimed(const DriveCheckOptions& options, int index, int bus);

}  // namespace br::app
