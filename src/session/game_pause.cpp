/*
 * Stops and restarts play from a bit mask of reasons. The world's time scale and the sounds change
 * when the first reason arrives and when the last one goes. Leaving for another scene drops all
 * reasons at once.
 */
#include "session/game_pause.h"

#include <utility>

namespace br::app {

GamePause::GamePause(engine::World& world, std::function<void(bool)> holdSounds)
    : world_(world), holdSounds_(std::move(holdSounds)) {}

void GamePause::hold(PauseReason reason) {
    // Holds are not counted: one release undoes any number of holds for the same reason.
    if (holds(reason)) return;
    const bool first = !stopped();
    reasons_ |= bit(reason);
    if (!first) return;
    scaleBefore_ = world_.timeScale();
    world_.setTimeScale(0);
    if (holdSounds_) holdSounds_(true);
}

void GamePause::release(PauseReason reason) {
    if (!holds(reason)) return;
    // With both reasons held the mask is 3; releasing Player leaves 2, so play stays stopped.
    reasons_ &= ~bit(reason);
    if (stopped()) return;
    world_.setTimeScale(scaleBefore_);
    if (holdSounds_) holdSounds_(false);
}

void GamePause::restartLevel() { leaveFor(world_.activeSceneBuildIndex()); }

void GamePause::quitToMenu() { leaveFor(kMenuBuildIndex); }

bool GamePause::inMenu() const { return world_.activeSceneBuildIndex() == kMenuBuildIndex; }

void GamePause::leaveFor(int buildIndex) {
    world_.setTimeScale(1);
    reasons_ = 0;
    if (holdSounds_) holdSounds_(false);
    world_.LoadScene(buildIndex);
}

std::function<void(bool)> soundHolder(IAudio& audio) {
    return [&audio](bool held) { audio.holdOutput(held); };
}

}  // namespace br::app
