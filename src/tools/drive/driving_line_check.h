// The driving lines of a content folder's levels: every level has one, each waypoint lies near the
// way from the spawn point through the checkpoints to the finish and on the level's road, and the
// line passes every checkpoint and then the finish in order; the passengers waiting at a stop stand
// on a pavement. One line per problem, naming the scene file and the object's path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

// Farthest a waypoint may stray from the way through the level's gates, metres.
inline constexpr float kMostWaypointStray = 20.0f;
// Farthest the line may pass from a gate's centre and still go through it, metres.
inline constexpr float kMostGateMiss = 3.0f;

// Run on content whose scene files have no problem of their own (a file that does not build is
// skipped here).
std::vector<std::string> checkDrivingLines(const std::filesystem::path& contentDir,
                                           const engine::SceneFileLimits& limits = {});

}  // namespace br::app
