#include "session/game_pause.h"

#include <utility>

#include "backends/sdl_audio/sdl_audio.h"

namespace br::app {

GamePause::GamePause(engine::World& world, std::function<void(bool)> holdSounds)
    : world_(world), holdSounds_(std::move(holdSounds)) {}

void GamePause::pause() {
    if (paused_) return;
    paused_ = true;
    scaleBefore_ = world_.timeScale();
    world_.setTimeScale(0);
    if (holdSounds_) holdSounds_(true);
}

void GamePause::resume() {
    if (!paused_) return;
    paused_ = false;
    world_.setTimeScale(scaleBefore_);
    if (holdSounds_) holdSounds_(false);
}

void GamePause::restartLevel() { leaveFor(world_.activeSceneBuildIndex()); }

void GamePause::quitToMenu() { leaveFor(kMenuBuildIndex); }

bool GamePause::inMenu() const { return world_.activeSceneBuildIndex() == kMenuBuildIndex; }

void GamePause::leaveFor(int buildIndex) {
    world_.setTimeScale(1);
    paused_ = false;
    if (holdSounds_) holdSounds_(false);
    world_.LoadScene(buildIndex);
}

std::function<void(bool)> soundHolder(IAudio& audio) {
    return [&audio](bool held) {
        if (auto* sdl = dynamic_cast<SdlAudio*>(&audio)) sdl->holdOutput(held);
    };
}

}  // namespace br::app
