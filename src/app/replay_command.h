// busroute replay FILE: plays a recorded level attempt headless, prints what it reached and whether
// that is what was recorded.
#pragma once

#include <filesystem>
#include <ostream>

#include "session/replay/replay_player.h"

namespace br::app {

// 0: replayed to the recorded outcome; 1: it differs (another outcome, other content, another
// level); 2: the file cannot be read or is not a replay this game can play.
int replayFile(const std::filesystem::path& file, const replay::PlayOptions& options, std::ostream& out);

}  // namespace br::app
