// Runs the game without a window for a number of frames at a fixed frame time, printing the
// device log to standard output.
#pragma once

#include "session/game_start.h"

namespace br::app {

struct HeadlessOptions : GameStart {
    long long frames = 60 * 60;
    bool autopilot = true;
};

int runHeadless(const HeadlessOptions& options);

}  // namespace br::app
