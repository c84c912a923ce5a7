// `busroute check --drive`: plays every level of the gameplay scene with the autopilot, headless at
// the fixed frame time, one fresh run per level, and prints one line per level: the time taken of
// the limit, the coins and pick-ups collected, the outcome.
#pragma once

#include <filesystem>
#include <ostream>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

struct DriveCheckOptions {
    std::filesystem::path contentDir;
    engine::SceneFileLimits sceneFiles;
    // A level passes when completed within this share of its time limit.
    double mostShareOfLimit = 0.8;
};

// 0 when every level passes; 1 when one does not (or none could be played).
int driveEveryLevel(const DriveCheckOptions& options, std::ostream& out);

}  // namespace br::app
