// Pausing play: the game's time stands still (time scale 0, so the level's clock, waits, delayed
// calls, tweens and physics stop where they are), sounds hold, and the pause panel's choices leave
// it. Knows nothing of a window or drawing, so the window and the scenario runner pause through the
// same code, and it is tested on a bare session.
#pragma once

#include <functional>

#include "engine/world.h"
#include "platform/audio.h"

namespace br::app {

class GamePause {
public:
    // `holdSounds(true)` silences whatever is sounding until `holdSounds(false)`.
    GamePause(engine::World& world, std::function<void(bool)> holdSounds);

    bool paused() const { return paused_; }
    // A second pause keeps the time scale remembered by the first, so resuming never freezes play.
    void pause();
    // Puts back the time scale play had when it was paused.
    void resume();
    void toggle() { paused_ ? resume() : pause(); }
    // Both leave through a scene load; the time scale goes back to 1 first, or the next scene's
    // waits (a loading screen's, a level's) would never end.
    void restartLevel();
    void quitToMenu();
    // The scene the player is in is the menu, where restarting or quitting to it means nothing.
    bool inMenu() const;

    static constexpr int kMenuBuildIndex = 0;

private:
    void leaveFor(int buildIndex);

    engine::World& world_;
    std::function<void(bool)> holdSounds_;
    bool paused_ = false;
    float scaleBefore_ = 1;
};

// Holds and releases the session's sound output; does nothing where the session has no sound device.
std::function<void(bool)> soundHolder(IAudio& audio);

}  // namespace br::app
