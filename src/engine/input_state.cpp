/*
 * Turns touch, button and axis events into a snapshot that holds until the next event or
 * nextFrame(). Events change the touch list, button flags and axis maps directly; nextFrame() then
 * settles them for the following frame. Anything that begins and ends between two calls of
 * nextFrame() is split in two: the beginning shows at once and the ending waits in a pending
 * field. Axis reads and writes pass through one name check, which also reports unknown names.
 */
#include "engine/input_state.h"

#include <algorithm>
#include <array>

namespace br::engine {

namespace {

constexpr std::array<std::string_view, 6> kKnownAxes = {axes::kJoystickMoveX, axes::kJoystickMoveY,
                                                        axes::kJoystickLookX, axes::kJoystickLookY,
                                                        axes::kMouseX,        axes::kMouseY};

bool validButton(int button) { return button >= 0 && button < InputState::kPointerButtons; }

}  // namespace

InputState::InputState(std::function<void(std::string_view)> diagnostic) : diagnostic_(std::move(diagnostic)) {}

InputState::Finger* InputState::find(int fingerId) {
    for (auto& f : touches_)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

const InputState::Finger* InputState::find(int fingerId) const {
    for (const auto& f : touches_)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

bool InputState::hasFinger(int fingerId) const { return find(fingerId) != nullptr; }

// Touches that ended but are still listed count as taken, so a lifted number comes free only after
// nextFrame() drops it. With 0 and 2 listed the answer is 1.
int InputState::lowestFreeFinger() const {
    int id = 0;
    while (find(id)) ++id;
    return id;
}

void InputState::fingerDown(int fingerId, Vec2 position) {
    // A number reused while its lifted touch is still listed would read as two touches of one
    // finger: the old one goes first.
    std::erase_if(touches_, [&](const Finger& f) { return f.touch.fingerId == fingerId; });
    Finger f;
    f.touch.fingerId = fingerId;
    f.touch.phase = TouchPhase::Began;
    f.touch.position = position;
    touches_.push_back(f);
}

// A touch that is still Began keeps that phase and a zero delta; only its position follows the
// finger. Later moves add up: from x 10 to 14 and then to 20 gives a delta of 10 for the frame.
// Unknown, ended and end-pending fingers are ignored.
void InputState::fingerMove(int fingerId, Vec2 position) {
    Finger* f = find(fingerId);
    if (!f || f->endPending) return;
    Touch& t = f->touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    if (t.phase != TouchPhase::Began) {
        t.phase = TouchPhase::Moved;
        t.deltaPosition = t.deltaPosition + (position - t.position);
    }
    t.position = position;
}

void InputState::end(int fingerId, Vec2 position, TouchPhase phase) {
    Finger* f = find(fingerId);
    if (!f || f->endPending) return;
    Touch& t = f->touch;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) return;
    // No frame has seen this touch yet, so ending it now would overwrite Began. The end is stored,
    // and nextFrame() applies it.
    if (t.phase == TouchPhase::Began) {
        f->endPending = true;
        f->pendingPhase = phase;
        f->pendingPosition = position;
        return;
    }
    t.phase = phase;
    t.deltaPosition = t.deltaPosition + (position - t.position);
    t.position = position;
}

void InputState::fingerUp(int fingerId, Vec2 position) { end(fingerId, position, TouchPhase::Ended); }

// A cancel brings no position, so the last known one is used and the end adds no movement of its
// own.
void InputState::fingerCancel(int fingerId) {
    const Finger* f = find(fingerId);
    if (f) end(fingerId, f->touch.position, TouchPhase::Canceled);
}

void InputState::setPointerButton(int button, bool down) {
    if (!validButton(button)) return;
    if (down) {
        // Only a change from up to down counts as a press; a repeated down leaves the flag as it
        // is.
        if (!held_[button]) pressed_[button] = true;
        held_[button] = true;
        // Pressing again before the frame ends withdraws the waiting release, so the button stays
        // held into the next frame.
        releasePending_[button] = false;
    } else if (pressed_[button]) {
        // Pressed in this same frame: held_ stays true until nextFrame() so that the press can be
        // seen as held.
        releasePending_[button] = true;
    } else {
        held_[button] = false;
    }
}

bool InputState::knownAxis(std::string_view name) const {
    if (std::find(kKnownAxes.begin(), kKnownAxes.end(), name) != kKnownAxes.end()) return true;
    if (!unknownSaid_.contains(name)) {
        // Recorded even when there is no diagnostic function. The set is mutable because const
        // reads come through here too.
        unknownSaid_.emplace(name);
        if (diagnostic_) diagnostic_("input: no axis is named \"" + std::string(name) + "\"; it reads 0");
    }
    return false;
}

void InputState::setAxis(std::string_view name, float value) {
    if (!knownAxis(name)) return;
    auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), value);
    else
        it->second = value;
}

void InputState::addAxisMotion(std::string_view name, float delta) {
    if (!knownAxis(name)) return;
    auto it = motion_.find(name);
    if (it == motion_.end())
        motion_.emplace(std::string(name), delta);
    else
        it->second += delta;
}

// The held value and this frame's motion are summed: 0.5 set and 0.25 of motion read as 0.75.
// Nothing is clamped.
float InputState::axisRaw(std::string_view name) const {
    if (!knownAxis(name)) return 0;
    float value = 0;
    if (auto it = axes_.find(name); it != axes_.end()) value += it->second;
    if (auto it = motion_.find(name); it != motion_.end()) value += it->second;
    return value;
}

// An index out of range gives a default Touch.
Touch InputState::touch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)].touch;
}

bool InputState::pointerHeld(int button) const { return validButton(button) && held_[button]; }

bool InputState::pointerPressedThisFrame(int button) const { return validButton(button) && pressed_[button]; }

void InputState::nextFrame(float seconds) {
    // Ended touches go before pending ends are applied below; the other way round, a tap's end
    // would be erased before any frame saw it.
    std::erase_if(touches_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (auto& f : touches_) {
        Touch& t = f.touch;
        if (f.endPending) {
            f.endPending = false;
            t.phase = f.pendingPhase;
            t.deltaPosition = f.pendingPosition - t.position;
            t.position = f.pendingPosition;
            t.deltaTime = seconds;
            continue;
        }
        // Reads the old phase, so it must come before the phase is reset. Two still frames of 0.02
        // after a move give 0.02, then 0.04.
        t.deltaTime = (t.phase == TouchPhase::Stationary) ? t.deltaTime + seconds : seconds;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (int b = 0; b < kPointerButtons; ++b) {
        pressed_[b] = false;
        if (releasePending_[b]) held_[b] = releasePending_[b] = false;
    }
    motion_.clear();
}

}  // namespace br::engine
