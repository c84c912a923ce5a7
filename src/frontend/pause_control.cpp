/*
 * Wires the pause to its panel and releases held controls before stopping play.
 */
#include "frontend/pause_control.h"

namespace br::app::window {

// panel_ is given pause_, so pause_ has to be built first.
PauseControl::PauseControl(engine::World& world, Setup setup, std::function<void()> letGo)
    : pause_(world, soundHolder(setup.audio)),
      panel_(pause_, setup.audio, setup.prefs, setup.keys, std::move(setup.hooks)),
      pauseOnFocusLoss_(setup.pauseOnFocusLoss),
      letGo_(std::move(letGo)) {}

void PauseControl::pause() {
    if (pause_.paused()) return;
    if (letGo_) letGo_();
    pause_.pause();
}

}  // namespace br::app::window
