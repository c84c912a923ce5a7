/*
 * Turns SDL events into the fingers, pointer, buttons and axes of the world's input state, with
 * positions in drawable pixels counted from the bottom-left corner. Events come in through
 * `handle`, which sends touches on to `finger`; there a touch either holds the on-screen look
 * stick or becomes a numbered finger of the game. `beforeFrame` refreshes the size, the
 * window-to-pixel scale and whether the stick is shown, and the event code and `drawStick` work
 * from these until the next frame.
 */
#include "frontend/input_feed.h"

#include <cmath>

#include <imgui.h>

#include "camera_input/smooth_mouse_look.h"
#include "camera_input/view_switcher.h"

namespace br::app::window {

namespace {

constexpr float kStickDeadZone = 0.1f;  // of full travel; a resting stick is rarely centred exactly

// Dividing by 32767 puts the lowest raw value, -32768, just below -1, hence the clamp. Values
// outside the dead zone are not rescaled: 3276 reads 0, while 3277 reads about 0.1.
float stick(Sint16 raw) {
    const float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
    return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}

// SDL numbers the middle button before the right one; here right is 1 and middle 2. Other buttons
// give -1, which `handle` drops.
int pointerButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// With a drawable 1440 high and a scale of 2, window y 100 becomes 1440 - 200 = 1240.
Vec2 InputFeed::pixel(float windowX, float windowY) const {
    // SDL counts from the top-left corner, the game from the bottom-left.
    return {windowX * pixelScale_, static_cast<float>(height_) - windowY * pixelScale_};
}

// Both offsets go by the height, so the stick keeps its shape and corner at any aspect ratio: at
// 1280x720 the centre is (1136, 172.8) and the radius 86.4.
Vec2 InputFeed::stickCentre() const {
    const float h = static_cast<float>(height_);
    return {static_cast<float>(width_) - 0.2f * h, 0.24f * h};
}

float InputFeed::stickRadius() const { return 0.12f * static_cast<float>(height_); }

// The offset is measured in radii, and one beyond the rim is shortened to length 1 with its
// direction kept: two radii to the right gives (1, 0). Passing the centre itself zeroes both look
// axes, which is how the stick is let go.
void InputFeed::steer(Vec2 at) {
    Vec2 d = (at - stickCentre()) * (1 / stickRadius());
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1) d = d * (1 / len);
    stickOffset_ = d;
    world_.inputState().setAxis(axes::kJoystickLookX, d.x);
    world_.inputState().setAxis(axes::kJoystickLookY, d.y);
}

void InputFeed::finger(const SDL_TouchFingerEvent& f) {
    engine::InputState& in = world_.inputState();
    touchScreenUsed_ = true;
    // SDL gives touch positions as fractions of the window from the top-left, so y 0.25 at height
    // 720 lands at 540.
    const Vec2 at{f.x * static_cast<float>(width_), (1 - f.y) * static_cast<float>(height_)};
    // Checked first because the stick's finger has no entry in `fingers_`; it keeps steering even
    // when it slides off the stick.
    if (stickFinger_ && *stickFinger_ == f.fingerId) {
        if (f.type == SDL_FINGERUP) {
            stickFinger_.reset();
            steer(stickCentre());
        } else {
            steer(at);
        }
        return;
    }
    // One finger holds the stick at a time; a second one landing on it goes on to be a touch of
    // the game.
    if (f.type == SDL_FINGERDOWN && stickShown_ && !stickFinger_) {
        const Vec2 d = at - stickCentre();
        if (d.x * d.x + d.y * d.y <= stickRadius() * stickRadius()) {
            stickFinger_ = f.fingerId;
            steer(at);
            return;
        }
    }
    if (f.type == SDL_FINGERDOWN) {
        const int number = in.lowestFreeFinger();
        fingers_[f.fingerId] = number;
        in.fingerDown(number, at);
        return;
    }
    const auto it = fingers_.find(f.fingerId);
    // A finger still down when `releaseAll` cleared the map is unknown here, so its later moves
    // and lift are ignored until it touches again.
    if (it == fingers_.end()) return;
    if (f.type == SDL_FINGERMOTION) {
        in.fingerMove(it->second, at);
    } else {
        in.fingerUp(it->second, at);
        fingers_.erase(it);
    }
}

void InputFeed::handle(const SDL_Event& e) {
    engine::InputState& in = world_.inputState();
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: finger(e.tfinger); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.setPointerPosition(pixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            in.addAxisMotion(axes::kMouseX, static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
            // SDL's y grows downwards, so the sign is turned: 10 pixels up adds +1.
            in.addAxisMotion(axes::kMouseY, -static_cast<float>(e.motion.yrel) * kMouseAxisPerPixel);
            if (mouseFinger_ >= 0) in.fingerMove(mouseFinger_, in.pointerPosition());
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = pointerButton(e.button.button);
            if (button < 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Set before the button and finger changes below, which take their place from the
            // pointer position.
            in.setPointerPosition(pixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            in.setPointerButton(button, down);
            if (button != 0 || touchScreenUsed_) break;
            // The tests on `mouseFinger_` pair each press with one lift: a release after
            // `releaseAll` has cancelled the finger does nothing.
            if (down && mouseFinger_ < 0) {
                mouseFinger_ = in.lowestFreeFinger();
                in.fingerDown(mouseFinger_, in.pointerPosition());
            } else if (!down && mouseFinger_ >= 0) {
                in.fingerUp(mouseFinger_, in.pointerPosition());
                mouseFinger_ = -1;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            break;
        case SDL_KEYDOWN:
            // V steps through the views, as the HUD's view button does, in the pointer phase.
            if (e.key.keysym.sym == SDLK_v && !e.key.repeat)
                world_.queuePointerEvent([&world = world_] {
                    // Returns from the first pass, so just the first active switcher steps; with
                    // none, the key does nothing.
                    for (ViewSwitcher* views : world.activeComponentsOf<ViewSwitcher>()) return views->NextView();
                });
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Opened here too, so its sticks send events whoever else opens it (SDL counts opens).
            if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: in.setAxis(axes::kJoystickMoveX, stick(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_LEFTY: in.setAxis(axes::kJoystickMoveY, -stick(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: in.setAxis(axes::kJoystickLookX, stick(e.caxis.value)); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: in.setAxis(axes::kJoystickLookY, -stick(e.caxis.value)); break;
                default: break;
            }
            break;
        default: break;
    }
}

void InputFeed::releaseAll() {
    engine::InputState& in = world_.inputState();
    for (const auto& [id, number] : fingers_) in.fingerCancel(number);
    fingers_.clear();
    if (mouseFinger_ >= 0) in.fingerCancel(mouseFinger_);
    mouseFinger_ = -1;
    // Centred only if held, because `steer` writes the same look axes as a controller's right
    // stick.
    if (stickFinger_) {
        stickFinger_.reset();
        steer(stickCentre());
    }
    for (int b = 0; b < engine::InputState::kPointerButtons; ++b) in.setPointerButton(b, false);
}

void InputFeed::beforeFrame(int width, int height) {
    // At least 1 each way, which keeps the stick's radius and the pixel scale above zero; both are
    // divided by elsewhere.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    world_.screenState().setSize(width_, height_);
    Camera* view = world_.screenState().mainCamera();
    stickShown_ = touchScreenUsed_ && view && view->GetComponent<SmoothMouseLook>();
    // A stick that goes away mid-drag lets go, so the view does not keep turning.
    if (!stickShown_ && stickFinger_) {
        stickFinger_.reset();
        steer(stickCentre());
    }
    int windowWidth = 0, windowHeight = 0;
    if (window_) SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    // A drawable 2560 wide in a window 1280 wide gives 2. The one factor, taken from the widths,
    // serves both directions.
    pixelScale_ = windowWidth > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth) : 1.0f;
    const engine::InputState& in = world_.inputState();
    // SDL is called only on a change; the applied values start out as SDL does, unlocked and
    // visible.
    if (in.pointerLocked() != appliedLock_) {
        appliedLock_ = in.pointerLocked();
        SDL_SetRelativeMouseMode(appliedLock_ ? SDL_TRUE : SDL_FALSE);
    }
    if (in.pointerVisible() != appliedVisible_) {
        appliedVisible_ = in.pointerVisible();
        SDL_ShowCursor(appliedVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
}

void InputFeed::drawStick(ImDrawList& list) const {
    if (!stickShown_) return;
    // ImGui counts window points from the top-left corner.
    const float k = 1 / pixelScale_;
    const Vec2 c = stickCentre();
    const ImVec2 centre{c.x * k, (static_cast<float>(height_) - c.y) * k};
    const float r = stickRadius() * k;
    list.AddCircleFilled(centre, r, IM_COL32(20, 20, 24, 90), 48);
    list.AddCircle(centre, r, IM_COL32(255, 255, 255, 160), 48, 3.0f);
    // The offset's y points up and ImGui's down, hence the minus. At full deflection the knob's
    // centre sits on the rim.
    const ImVec2 knob{centre.x + stickOffset_.x * r, centre.y - stickOffset_.y * r};
    list.AddCircleFilled(knob, r * 0.38f, IM_COL32(255, 176, 0, 200), 32);
}

}  // namespace br::app::window
