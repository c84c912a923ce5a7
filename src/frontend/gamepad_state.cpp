/*
 * Turns raw pad values into driving amounts, and picks which rectangle the focus goes to next.
 * Each driving action's bound control is read through padAmount, which applies the dead zones, and
 * drivingFrom combines the amounts into analog values and held flags. The two focus functions work
 * on rectangles and indices alone. No state is kept between calls.
 */
#include "frontend/gamepad_state.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace br::app::window {

namespace {

// Raw 16384 is about 0.5 and comes out as (0.5 - 0.2) / 0.8 = 0.375, while a full push still gives
// 1. The clamp is for -32768, which divides to slightly below -1.
float stick(std::int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0;
    // Rescaled past the dead zone, so a small push gives a small turn rather than a jump.
    return std::copysign((magnitude - kStickDeadZone) / (1 - kStickDeadZone), v);
}

float trigger(std::int16_t raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f);
    // Play ends at 0.1, and unlike the stick the value is not rescaled, so it goes from 0 straight
    // to 0.1.
    return v < kStickDeadZone / 2 ? 0 : v;
}

}  // namespace

float padAmount(const PadReading& pad, PadInput input) {
    if (!input.valid()) return 0;
    switch (input.kind) {
        case PadInput::Kind::None: return 0;
        case PadInput::Kind::Button: return pad.buttons[input.index] ? 1.0f : 0.0f;
        case PadInput::Kind::AxisPositive:
        case PadInput::Kind::AxisNegative: {
            const std::int16_t raw = pad.axes[input.index];
            // A trigger has one direction of travel, so both axis kinds read it alike.
            if (input.index == kLeftTriggerAxis || input.index == kRightTriggerAxis) return trigger(raw);
            const float v = stick(raw);
            // A push to the other side gives 0, so two actions bound to opposite halves of one
            // stick axis never act together.
            return std::max(0.0f, input.kind == PadInput::Kind::AxisPositive ? v : -v);
        }
    }
    return 0;
}

PadDriving drivingFrom(const PadReading& pad, const ControlBindings& bindings) {
    float amount[kDrivingActions];
    for (int i = 0; i < kDrivingActions; ++i) amount[i] = padAmount(pad, bindings.pad[i]);
    PadDriving d;
    d.throttle = amount[static_cast<int>(DrivingAction::Throttle)];
    d.brake = amount[static_cast<int>(DrivingAction::Brake)];
    // Left and right held equally cancel out to 0.
    d.steer = std::clamp(amount[static_cast<int>(DrivingAction::Right)] - amount[static_cast<int>(DrivingAction::Left)],
                         -1.0f, 1.0f);
    // Compared after the dead zone rescaling: a stick counts as held from about 0.48 of its travel
    // (0.35 * 0.8 + 0.2), a trigger from 0.35.
    for (int i = 0; i < kDrivingActions; ++i) d.held[i] = amount[i] >= kPressAt;
    d.handbrake = d.held[static_cast<int>(DrivingAction::Handbrake)];
    return d;
}

PadDriving drivingFrom(const PadAxes& a) {
    PadReading pad;
    pad.axes[0] = a.leftX;
    pad.axes[kLeftTriggerAxis] = a.leftTrigger;
    pad.axes[kRightTriggerAxis] = a.rightTrigger;
    pad.buttons[2] = a.handbrakeButton;  // X
    return drivingFrom(pad, ControlBindings::defaults());
}

std::optional<int> nextFocus(const std::vector<ScreenRect>& rects, std::optional<int> current, FocusMove move) {
    if (rects.empty()) return std::nullopt;
    auto centreX = [&](int i) { return rects[i].x + rects[i].w / 2; };
    auto centreY = [&](int i) { return rects[i].y + rects[i].h / 2; };
    const int n = static_cast<int>(rects.size());
    // An index outside the list is treated like no focus, so it is never used to read a rectangle.
    if (!current || *current < 0 || *current >= n) {
        int best = 0;
        for (int i = 1; i < n; ++i)
            if (centreY(i) < centreY(best) - 0.5f ||
                (std::abs(centreY(i) - centreY(best)) <= 0.5f && centreX(i) < centreX(best)))
                best = i;
        return best;
    }
    const float fromX = centreX(*current), fromY = centreY(*current);
    std::optional<int> best;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        if (i == *current) continue;
        const float dx = centreX(i) - fromX, dy = centreY(i) - fromY;  // window +Y is down
        float along = 0, aside = 0;
        switch (move) {
            case FocusMove::Up: along = -dy, aside = dx; break;
            case FocusMove::Down: along = dy, aside = dx; break;
            case FocusMove::Left: along = -dx, aside = dy; break;
            case FocusMove::Right: along = dx, aside = dy; break;
        }
        // Skips controls level with the current one or behind it; the half pixel absorbs rounding
        // in the layout.
        if (along <= 0.5f) continue;
        // Lowest wins: a control 100 ahead and in line scores 100 and beats one 60 ahead but 30
        // aside, which scores 120.
        const float score = along + 2 * std::abs(aside);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

std::optional<int> nextInReadingOrder(const std::vector<ScreenRect>& rects, std::optional<int> current, bool forward) {
    const int n = static_cast<int>(rects.size());
    if (n == 0) return std::nullopt;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    auto centreY = [&](int i) { return rects[i].y + rects[i].h / 2; };
    // Rows first, from the top: a control starts a new row when its centre lies more than half
    // its height below the centre of the row's first.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return centreY(a) < centreY(b); });
    std::vector<int> row(n);
    int rowStart = order[0], rowNumber = 0;
    // Measured from the row's first control, not the previous one, so a gently slanting line
    // cannot grow into one endless row. With heights of 40 and centres at 100, 110 and 140, the
    // first two share a row and the third starts the next.
    for (int i : order) {
        if (centreY(i) - centreY(rowStart) > rects[i].h / 2) {
            rowStart = i;
            ++rowNumber;
        }
        row[i] = rowNumber;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return row[a] != row[b] ? row[a] < row[b] : rects[a].x < rects[b].x; });
    const auto at = current ? std::find(order.begin(), order.end(), *current) : order.end();
    if (at == order.end()) return forward ? order.front() : order.back();
    const int place = static_cast<int>(at - order.begin());
    // Adding n - 1 steps back without going negative: with four controls, place 0 going back gives
    // 3 % 4 = 3, the last.
    return order[(place + (forward ? 1 : n - 1)) % n];
}

}  // namespace br::app::window
