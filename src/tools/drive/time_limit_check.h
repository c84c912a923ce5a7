// Every level's time limit leaves a person room over the autopilot's drive: it is at least 1.25
// times what the autopilot takes to finish the level with the slowest bus. One headless drive per
// level, with the level's clock never running out, so the figure is there however tight the limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

// The least time limit over the autopilot's time. A limit that holds this is also one that
// `busroute check --drive` passes (the autopilot within 80% of the limit), with any bus not slower.
inline constexpr double kLeastLimitOverAutopilot = 1.25;

// The bus the limits are held to: the first of the game's list (GameManager.VehicleModels), the one
// every player has and the slowest: each dearer bus pulls away sooner and goes faster (the shipped
// buses are held to that), so a limit that holds with it holds with every bus.
inline constexpr int kSlowestBus = 0;

// One line per level whose limit is too tight or that the autopilot does not finish, naming the
// level's file (and the include it came by), its path and the figures. Run on content whose scenes
// and driving lines have no problems. Content without a game (no scene with a GameManager reached
// from the first scene) has no levels to hold. `levels`: only the first N of the game's list (0: all).
std::vector<std::string> checkTimeLimits(const std::filesystem::path& contentDir,
                                         const engine::SceneFileLimits& limits = {}, int levels = 0);

}  // namespace br::app
