// Watching a replay in the window: the run plays as recorded, seen through the game's own cameras.
// Space pauses and resumes, Right (or +) plays it faster, Left (or -) slower, from 1/8 to 8 times;
// Escape or closing the window stops watching. The outcome is printed as the headless replay does.
#pragma once

#include <ostream>

#include "frontend/gl_window.h"
#include "session/replay/replay_player.h"

namespace br::app::window {

struct WatchOptions {
    int speed = 0;            // as a power of two, -3 (an eighth) to 3 (eight times)
    bool closeAtEnd = false;  // for scripts and tests; a player closes it
};

// The exit code of `busroute replay FILE --window`, as replayFile's (0, 1) for what was watched.
int watchReplay(GlWindow& window, const replay::Replay& replay, const replay::PlayOptions& options,
                const WatchOptions& watch, std::ostream& out);

}  // namespace br::app::window
