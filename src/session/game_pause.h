// Pausing play: the game's time stands still (time scale 0, so the level's clock, waits, delayed
// calls, tweens and physics stop where they are), sounds hold, and the pause panel's choices leave
// it. Play stands still for as long as any reason holds it: the player's pause (the pause panel)
// and a full-screen ad over the window nest, so resuming from the panel while an ad is up leaves
// the clock stopped under the ad. Knows nothing of a window or drawing, so the window and the
// scenario runner pause through the same code, and it is tested on a bare session.
#pragma once

#include <functional>

#include "engine/world.h"
#include "platform/audio.h"

namespace br::app {

enum class PauseReason { Player, FullScreenAd };

class GamePause {
public:
    // `holdSounds(true)` silences whatever is sounding until `holdSounds(false)`.
    GamePause(engine::World& world, std::function<void(bool)> holdSounds);

    // The player's pause: the pause panel is up.
    bool paused() const { return holds(PauseReason::Player); }
    // A second pause keeps the time scale remembered by the first, so resuming never freezes play.
    void pause() { hold(PauseReason::Player); }
    // Puts back the time scale play had when it was paused, unless another reason still holds it.
    void resume() { release(PauseReason::Player); }
    void toggle() { paused() ? resume() : pause(); }

    // Play stands still for `reason` until it is released; the time scale comes back when the last
    // reason goes.
    void hold(PauseReason reason);
    void release(PauseReason reason);
    bool holds(PauseReason reason) const { return (reasons_ & bit(reason)) != 0; }
    // Play stands still, for whatever reason.
    bool stopped() const { return reasons_ != 0; }
    // Both leave through a scene load; the time scale goes back to 1 first, or the next scene's
    // waits (a loading screen's, a level's) would never end.
    void restartLevel();
    void quitToMenu();
    // The scene the player is in is the menu, where restarting or quitting to it means nothing.
    bool inMenu() const;

    static constexpr int kMenuBuildIndex = 0;

private:
    void leaveFor(int buildIndex);
    static unsigned bit(PauseReason reason) { return 1u << static_cast<unsigned>(reason); }

    engine::World& world_;
    std::function<void(bool)> holdSounds_;
    unsigned reasons_ = 0;
    float scaleBefore_ = 1;
};

// Holds and releases the session's sound output; does nothing where the session has no sound device.
std::function<void(bool)> soundHolder(IAudio& audio);

}  // namespace br::app
