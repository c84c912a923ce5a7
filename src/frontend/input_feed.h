// Feeds the runtime's input state (engine/input_state.h) from SDL events, between frames:
// - touch screens as fingers, SDL's finger ids mapped to the lowest free finger number; the mouse
//   events SDL makes up from touches are ignored, so one finger is never two;
// - the mouse as finger 0 (its left button) until a touch screen is used, as the pointer (its
//   position and three buttons), and its movement as the "Mouse X"/"Mouse Y" axes;
// - an opened game controller's sticks as "Joystick Move X/Y" (left) and "Joystick Look X/Y"
//   (right), with a small dead zone so a resting stick reads 0;
// - the V key as the next view of the scene's ViewSwitcher;
// - once a touch screen is used, an on-screen look stick in the bottom-right corner while the view
//   is a mouse-look one (its camera carries SmoothMouseLook): a finger that goes down on it steers
//   "Joystick Look X/Y" by its offset from the centre (full at the rim) and is no touch of the game;
// and, before each frame, the screen's size and the pointer's lock and visibility as game code
// left them.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/world.h"

struct ImDrawList;

namespace br::app::window {

class InputFeed {
public:
    InputFeed(engine::World& world, SDL_Window* window) : world_(world), window_(window) {}

    void handle(const SDL_Event& e);
    // The drawable's size in pixels (mouse events come in window coordinates, scaled to it); applies
    // the pointer's lock and visibility.
    void beforeFrame(int width, int height);
    // Cancels every finger and lets every button go when the window loses focus, so nothing stays
    // held that the player let go of elsewhere.
    void releaseAll();

    // Draws the look stick when it is shown (in the UI frame, over the picture).
    void drawStick(ImDrawList& list) const;
    bool stickShown() const { return stickShown_; }
    // The stick's centre and radius in drawable pixels, from the bottom-left corner.
    Vec2 stickCentre() const;
    float stickRadius() const;

    // Mouse movement in pixels times this is one unit of "Mouse X"/"Mouse Y".
    static constexpr float kMouseAxisPerPixel = 0.1f;

private:
    Vec2 pixel(float windowX, float windowY) const;
    void finger(const SDL_TouchFingerEvent& f);

    engine::World& world_;
    SDL_Window* window_;
    float pixelScale_ = 1;
    int height_ = 720, width_ = 1280;
    std::map<SDL_FingerID, int> fingers_;  // SDL's id to our finger number
    bool touchScreenUsed_ = false;
    int mouseFinger_ = -1;
    bool appliedLock_ = false, appliedVisible_ = true;
    bool stickShown_ = false;
    std::optional<SDL_FingerID> stickFinger_;
    Vec2 stickOffset_;  // -1..1 each way
    void steer(Vec2 at);
};

}  // namespace br::app::window
