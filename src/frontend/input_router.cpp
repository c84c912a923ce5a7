#include "frontend/input_router.h"

#include <SDL.h>

#include <cstdlib>

#include "frontend/window_placement.h"

namespace br::app::window {

namespace {

PauseControl::Setup withQuit(PauseControl::Setup setup, bool& quit) {
    setup.hooks.quitGame = [&quit] { quit = true; };
    return setup;
}

}  // namespace

InputRouter::InputRouter(Parts parts)
    : world_(parts.world),
      ads_(parts.ads),
      feed_(parts.feed),
      pads_(parts.pads),
      keys_(parts.keys),
      placement_(parts.placement),
      driving_(parts.world),
      pointer_(parts.world, parts.ads, parts.shown),
      focus_(parts.world, parts.shown),
      pause_(parts.world, withQuit(std::move(parts.pause), quit_), [this] { letGo(); }),
      adPause_(pause_.game(), parts.ads, [this] { letGo(); }) {
    // Nothing the player cannot undo happens on one press: the full reset asks first.
    const PressGuard askFirst = [this](Ref<engine::ButtonWidget> button) {
        const engine::ButtonWidget* b = button.get();
        if (!b || !runsFullReset(*b)) return false;
        pause_.askToErase([this, button] {
            world_.queuePointerEvent([button] {
                if (auto* pressed = button.get()) pressed->click();
            });
        });
        return true;
    };
    pointer_.setGuard(askFirst);
    focus_.setGuard(askFirst);
}

void InputRouter::handle(const SDL_Event& e) {
    PausePanel& panel = pause_.panel();
    // A key being rebound takes the next key pressed, whatever it does otherwise.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && panel.capturingKey()) {
        if (e.key.keysym.sym == SDLK_ESCAPE)
            panel.cancelCapture();
        else
            panel.captureKey(e.key.keysym.scancode);
        return;
    }
    // So does a pad control being rebound: the next button pressed, or stick or trigger pushed well
    // past its dead zone; B or Start keeps the one there.
    if (panel.capturingPad() && capturePadControl(e)) return;
    feed_.handle(e);
    if (placement_) placement_->follow(e);
    if (const auto press = pads_.handle(e)) padPress(*press);
    const bool adUp = adPause_.adShown();
    if (e.type == SDL_KEYDOWN && !e.key.repeat && !pause_.paused() && !adUp) keyNavigation(e.key.keysym);
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pause_.playerAway();
            break;
        case SDL_KEYDOWN:
            // Driving by the keys, the player has no use for the buttons drawn for a finger.
            if (!e.key.repeat && !pause_.game().stopped() && keys_.actionOf(e.key.keysym.scancode))
                touchControlsShown_ = false;
            // Escape pauses rather than quits, so a level in progress is never lost by it.
            // Over a full-screen ad it closes the ad, as the ad's X does.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
                if (adUp && !pause_.paused())
                    ads_.closeShownAd();
                else
                    pause_.escape();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // While paused the panel (drawn by the UI layer) takes the pointer.
            if (e.button.button == SDL_BUTTON_LEFT && !pause_.paused()) {
                // Shown again for the next click: this one is judged on what the player saw.
                touchControlsShown_ = true;
                focus_.hide();
                pointer_.down(e.button.x, e.button.y);
            }
            break;
        case SDL_FINGERDOWN:
            if (!pause_.paused()) touchControlsShown_ = true;
            break;
        case SDL_MOUSEMOTION: pointer_.moved(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointer_.up(e.button.x, e.button.y);
            break;
        default: break;
    }
}

void InputRouter::drive(std::span<const std::uint8_t> keyboard) {
    if (pause_.game().stopped()) return;
    const PadDriving pad = drivingFrom(pads_.reading(), keys_);
    for (bool held : pad.held)
        if (held) touchControlsShown_ = false;  // driving by the pad, as by the keys
    driving_.drive(keyboard, keys_, pad);
}

// True when the event was taken by the pad control being rebound.
bool InputRouter::capturePadControl(const SDL_Event& e) {
    PausePanel& panel = pause_.panel();
    if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        const int button = e.cbutton.button;
        if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START ||
            button == SDL_CONTROLLER_BUTTON_GUIDE)
            panel.cancelCapture();
        else
            panel.capturePad(PadInput::button(button));
        return true;
    }
    if (e.type == SDL_CONTROLLERAXISMOTION && std::abs(e.caxis.value) >= kPressAt * 32767) {
        panel.capturePad(PadInput::axis(e.caxis.axis, e.caxis.value > 0));
        return true;
    }
    return false;
}

// A gamepad's Start pauses and resumes; while paused its D-pad, A and B reach the panel through the
// UI layer. In play the D-pad moves the focus between the controls on screen, A presses the one in
// focus, B presses a shown "Back".
void InputRouter::padPress(PadPress press) {
    switch (press) {
        case PadPress::Start: pause_.start(); return;
        case PadPress::Disconnected:
            // The player's controller went: a level in progress waits for them.
            pause_.playerAway();
            return;
        default: break;
    }
    if (pause_.paused()) {
        // The UI layer moves through the panel with the D-pad and A; B steps back out of it.
        if (press == PadPress::Back) pause_.panel().back();
        return;
    }
    // B closes a full-screen ad as its X does; nothing else reaches the game under it.
    if (adPause_.adShown()) {
        if (press == PadPress::Back) ads_.closeShownAd();
        return;
    }
    switch (press) {
        case PadPress::Up: focus_.move(FocusMove::Up); break;
        case PadPress::Down: focus_.move(FocusMove::Down); break;
        case PadPress::Left: focus_.move(FocusMove::Left); break;
        case PadPress::Right: focus_.move(FocusMove::Right); break;
        case PadPress::Confirm: focus_.pressFocused(); break;
        case PadPress::Back: focus_.pressBack(); break;
        default: break;
    }
}

// Tab and Shift+Tab move the focus through every control in reading order, Enter presses what has
// it; the arrows stay the driving keys.
void InputRouter::keyNavigation(const SDL_Keysym& key) {
    if (key.sym == SDLK_TAB) focus_.tab(!(key.mod & KMOD_SHIFT));
    if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) focus_.pressFocused();
}

// Whatever is held lets go: the runtime's fingers and buttons, the mouse's press, the driving keys.
void InputRouter::letGo() {
    feed_.releaseAll();
    pointer_.letGo();
    driving_.letGo();
}

}  // namespace br::app::window
