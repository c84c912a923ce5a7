// Player input as game code reads it: the frame's touches, the pointer, named virtual axes, and
// the pointer's lock and visibility. The front end fills it before each frame; it holds what the
// frame began with, so every component of the frame reads the same values.
#pragma once

#include <string_view>

namespace br {

// A position or movement on the screen in pixels, origin at the bottom-left corner, +Y up.
struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;  // the lowest number free when the finger went down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;   // movement since the last frame
    float deltaTime = 0;  // seconds since its last change
    int tapCount = 1;
};

// The axis names the game reads. Joystick axes hold their value; mouse axes are this frame's
// movement, so they read 0 in a frame without motion.
namespace axes {
inline constexpr std::string_view kJoystickMoveX = "Joystick Move X";
inline constexpr std::string_view kJoystickMoveY = "Joystick Move Y";
inline constexpr std::string_view kJoystickLookX = "Joystick Look X";
inline constexpr std::string_view kJoystickLookY = "Joystick Look Y";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
}  // namespace axes

class IInput {
public:
    virtual ~IInput() = default;

    // The touches on the screen this frame, in the order their fingers went down; `index` beyond
    // touchCount() reads as a default touch.
    virtual int touchCount() const = 0;
    virtual Touch touch(int index) const = 0;

    // Pointer button 0 is the primary one. Held counts the frame in which it was pressed.
    virtual bool pointerHeld(int button) const = 0;
    virtual bool pointerPressedThisFrame(int button) const = 0;
    virtual Vec2 pointerPosition() const = 0;

    // A named axis, smoothed as its control smooths it (value) or as the control gives it (raw).
    // An unknown name reads 0 and is said once as a diagnostic.
    virtual float axis(std::string_view name) const = 0;
    virtual float axisRaw(std::string_view name) const = 0;

    // While locked the pointer stays put and only its movement (the mouse axes) is read; whoever
    // locks it releases it. A hidden pointer is not drawn over the window.
    virtual bool pointerLocked() const = 0;
    virtual void setPointerLocked(bool locked) = 0;
    virtual bool pointerVisible() const = 0;
    virtual void setPointerVisible(bool visible) = 0;
};

}  // namespace br
