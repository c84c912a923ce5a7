// The runtime's input state (platform/input.h): the front end or the scenario runner feeds it
// events between frames, and every component of a frame reads the same snapshot. The runtime calls
// nextFrame() at the end of each frame, where lifted fingers go, the rest stand still and this
// frame's motion is cleared.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace br::engine {

class InputState final : public IInput {
public:
    // Where an unknown axis name is said, once per name.
    explicit InputState(std::function<void(std::string_view)> diagnostic = {});

    // ---- fed between frames ----
    // A finger that goes down and lifts before a frame has seen it still shows as began in one
    // frame and as ended (or canceled) in the next, so no tap is lost.
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    void fingerCancel(int fingerId);
    bool hasFinger(int fingerId) const;
    // The number a new finger gets: the lowest one no finger on the screen holds.
    int lowestFreeFinger() const;

    // A press and release within one frame still holds the button in that frame.
    void setPointerButton(int button, bool down);
    void setPointerPosition(Vec2 position) { pointer_ = position; }
    // A held axis keeps its value until set again (a joystick); motion adds up within the frame and
    // is cleared after it (the mouse).
    void setAxis(std::string_view name, float value);
    void addAxisMotion(std::string_view name, float delta);

    // End of frame: see the top of this file. `seconds` is the frame's length, kept as the
    // touches' time since their last change.
    void nextFrame(float seconds = 0);

    // ---- IInput ----
    int touchCount() const override { return static_cast<int>(touches_.size()); }
    Touch touch(int index) const override;
    bool pointerHeld(int button) const override;
    bool pointerPressedThisFrame(int button) const override;
    Vec2 pointerPosition() const override { return pointer_; }
    float axis(std::string_view name) const override { return axisRaw(name); }
    float axisRaw(std::string_view name) const override;
    bool pointerLocked() const override { return locked_; }
    void setPointerLocked(bool locked) override { locked_ = locked; }
    bool pointerVisible() const override { return visible_; }
    void setPointerVisible(bool visible) override { visible_ = visible; }

    static constexpr int kPointerButtons = 3;

private:
    struct Finger {
        Touch touch;
        bool endPending = false;  // lifted (or canceled) before a frame saw it go down
        TouchPhase pendingPhase = TouchPhase::Ended;
        Vec2 pendingPosition;
    };
    Finger* find(int fingerId);
    const Finger* find(int fingerId) const;
    void end(int fingerId, Vec2 position, TouchPhase phase);
    bool knownAxis(std::string_view name) const;

    std::function<void(std::string_view)> diagnostic_;
    std::vector<Finger> touches_;
    Vec2 pointer_;
    bool held_[kPointerButtons] = {};
    bool pressed_[kPointerButtons] = {};
    bool releasePending_[kPointerButtons] = {};
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, float, std::less<>> motion_;
    mutable std::set<std::string, std::less<>> unknownSaid_;
    bool locked_ = false;
    bool visible_ = true;
};

}  // namespace br::engine
