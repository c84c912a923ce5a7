// The panel shown while play is paused: Resume, Restart, Settings, Quit to menu and Quit game, and
// the settings page (sound, vibration, volume, fullscreen, the controls). Drawn with Dear ImGui
// over the game, so the mouse, the keyboard and a gamepad's D-pad with A and B all reach it, the
// item in focus outlined.
#pragma once

#include <functional>
#include <optional>

#include "session/game_pause.h"
#include "frontend/control_bindings.h"
#include "frontend/window_layout.h"
#include "platform/audio.h"
#include "platform/preferences.h"

struct ImFont;

namespace br::app::window {

// What the panel does beyond pausing, given by the front end that owns the window.
struct PausePanelHooks {
    std::function<bool()> fullscreen;
    std::function<void(bool)> setFullscreen;
    std::function<void()> quitGame;
    std::function<void()> keysChanged;  // a key was rebound or the keys reset
    std::function<bool()> ghost;        // the best run raced as a ghost bus
    std::function<void(bool)> setGhost;
};

class PausePanel {
public:
    PausePanel(GamePause& pause, IAudio& audio, IPreferences& prefs, ControlBindings& keys, PausePanelHooks hooks);

    // Draws the panel while paused, centred in `area` (the part of the window the ads leave free;
    // the whole window without one); `scale` is the UI's reference-to-window scale.
    void draw(float windowWidth, float windowHeight, float scale, ImFont* font,
              std::optional<ScreenRect> area = std::nullopt);
    // B on a gamepad, or Escape: the settings page goes back to the panel; the panel resumes play;
    // a question is answered No.
    void back();

    // Asks whether to erase all progress, No in focus; `erase` runs after a Yes, once play has
    // resumed. Shown while paused (the caller pauses).
    void askToErase(std::function<void()> erase);
    bool asking() const { return static_cast<bool>(erase_); }
    // The player's answer: No resumes play and erases nothing.
    void answer(bool yes);

    // After a key's place is chosen on the settings page, the next key pressed goes there (the
    // front end hands it over); Escape cancels.
    bool capturingKey() const { return capture_.has_value(); }
    void captureKey(int scancode);
    // The same for an action's pad control: the next pad button or axis pushed goes there.
    bool capturingPad() const { return padCapture_.has_value(); }
    void capturePad(PadInput input);
    void cancelCapture() {
        capture_.reset();
        padCapture_.reset();
    }

private:
    void drawMain();
    void drawSettings();
    void drawQuestion();
    void setSound(bool on);
    void setVibration(bool on);

    GamePause& pause_;
    IAudio& audio_;
    IPreferences& prefs_;
    PausePanelHooks hooks_;
    bool onSettings_ = false;
    std::function<void()> erase_;  // while asking
    bool focusFirst_ = true;       // a freshly shown page puts its first item in focus
    bool wasPaused_ = false;
    ControlBindings& keys_;
    struct KeyPlace {
        DrivingAction action;
        int slot;
    };
    std::optional<KeyPlace> capture_;
    std::optional<DrivingAction> padCapture_;
    // The UI layer reads the pad itself, so the A that was just taken would also press the item in
    // focus and ask for a control again; that frame's press is let go.
    int padCapturedFrame_ = -1;
};

}  // namespace br::app::window
