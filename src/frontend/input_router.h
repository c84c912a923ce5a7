// Where each of SDL's events goes, once the UI layer has seen it: a key or pad control being
// rebound takes it first; else the runtime's input state (input_feed.h), the window's placement,
// the pads, the focus (Tab, Enter, the D-pad, A and B), pausing (Escape, Start, focus lost) and the
// mouse on the UI and the ads, in that order. While paused the panel, drawn by the UI layer, takes
// the keys, the pad and the pointer: only Escape and Start still reach the game's side, to step back
// out. A full-screen ad takes the keys and the pad as it takes the pointer: Escape and B close it,
// as its X does, and nothing reaches the game under it. Each frame the keys and the pad then press the scene's driving
// buttons (driving_keys.h). Knows no window or GL, so it is driven by synthetic events in tests.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/driving_keys.h"
#include "frontend/focus_ring.h"
#include "frontend/gamepads.h"
#include "frontend/input_feed.h"
#include "frontend/keys_line.h"
#include "frontend/pause_control.h"
#include "frontend/pointer_router.h"
#include "session/ad_pause.h"

namespace br::app::window {

class WindowPlacement;

class InputRouter {
public:
    struct Parts {
        engine::World& world;
        sim_ads::SimAdClient& ads;
        const ShownFrame& shown;  // what the player saw, which clicks and the focus go by
        InputFeed& feed;
        Gamepads& pads;
        ControlBindings& keys;
        WindowPlacement* placement = nullptr;  // none in a counted run
        PauseControl::Setup pause;             // its hooks' quitGame is the router's own
    };
    explicit InputRouter(Parts parts);

    void handle(const SDL_Event& e);
    // Once a frame, after the events: the driving keys held (indexed by scancode, as
    // SDL_GetKeyboardState gives them) and the pad press the driving buttons; nothing while paused.
    void drive(std::span<const std::uint8_t> keyboard);
    // A pad button as Gamepads reads it.
    void padPress(PadPress press);
    // Once a frame, before the world steps: a full-screen ad on screen holds play until it closes.
    void followAds() { adPause_.follow(); }
    // Once a frame, before the world steps, whoever drives: the line that tells the driving keys is
    // written anew, so it follows a rebinding.
    void tellKeys() { keysLine_.update(world_, keys_); }

    // False once the player has asked to quit.
    bool running() const { return !quit_; }
    void askToQuit() { quit_ = true; }

    // The on-screen controls for touch play are shown: until the keys or a pad drive, and again
    // from the first click or touch on the game.
    bool touchControlsShown() const { return touchControlsShown_; }

    PauseControl& pause() { return pause_; }
    const PauseControl& pause() const { return pause_; }
    const FocusRing& focus() const { return focus_; }
    // Once the frame the player sees is laid out: a panel that opened takes the focus.
    void followPanels() { focus_.followPanels(); }
    const PointerRouter& pointer() const { return pointer_; }

private:
    bool capturePadControl(const SDL_Event& e);
    void keyNavigation(const SDL_Keysym& key);
    void letGo();

    engine::World& world_;
    sim_ads::SimAdClient& ads_;
    InputFeed& feed_;
    Gamepads& pads_;
    ControlBindings& keys_;
    WindowPlacement* placement_;
    bool quit_ = false;
    bool touchControlsShown_ = true;
    DrivingKeys driving_;
    KeysLine keysLine_;
    PointerRouter pointer_;
    FocusRing focus_;
    PauseControl pause_;
    FullScreenAdPause adPause_;
};

}  // namespace br::app::window
