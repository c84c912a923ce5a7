// When play pauses and resumes in the window: Escape and a pad's Start pause, and while paused
// Escape steps back out of the panel and Start resumes; a level in progress pauses by itself when
// the window loses focus or the driving pad goes, unless the run is counted (its frames must not
// depend on the desktop). Whatever the player holds lets go first, so nothing drives on by itself
// when play resumes.
#pragma once

#include <functional>

#include "frontend/pause_panel.h"
#include "session/game_pause.h"

namespace br::app::window {

class PauseControl {
public:
    struct Setup {
        IAudio& audio;
        IPreferences& prefs;
        ControlBindings& keys;
        PausePanelHooks hooks;
        bool pauseOnFocusLoss = true;
    };
    // `letGo` releases what the player holds; called before each pause.
    PauseControl(engine::World& world, Setup setup, std::function<void()> letGo);

    bool paused() const { return pause_.paused(); }
    void pause();
    void escape() { paused() ? panel_.back() : pause(); }
    void start() { paused() ? pause_.resume() : pause(); }
    // The window lost focus, or the driving pad went: a level in progress waits for the player.
    // In the menu there is nothing to stop.
    void playerAway() {
        if (pauseOnFocusLoss_ && !pause_.inMenu()) pause();
    }

    // Pauses with the panel asking whether to erase all progress; `erase` runs after a Yes.
    void askToErase(std::function<void()> erase) {
        pause();
        panel_.askToErase(std::move(erase));
    }

    PausePanel& panel() { return panel_; }
    // The pause itself, which a full-screen ad holds too.
    GamePause& game() { return pause_; }

private:
    GamePause pause_;
    PausePanel panel_;
    bool pauseOnFocusLoss_;
    std::function<void()> letGo_;
};

}  // namespace br::app::window
