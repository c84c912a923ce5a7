/*
 * Checks how controller input becomes driving and how focus moves through a menu. drivingFrom
 * takes plain axes under the default controls, or a raw pad reading together with rebound ones,
 * and gives back analogue throttle, brake and steer plus five held buttons. nextFocus (D-pad) and
 * nextInReadingOrder (Tab) take rectangles and the present focus and answer with an index or
 * nothing. The caller holds the focus and passes the last answer back in.
 */
#include "frontend/gamepad_state.h"

#include <gtest/gtest.h>

namespace br::app::window::test {
namespace {

struct DrivingCase {
    const char* what;
    PadAxes axes;
    float throttle, brake, steer;
    bool held[5];  // throttle, brake, left, right, hand brake
};

TEST(WindowGamepad, SticksAndTriggersDriveAndPressTheDrivingButtons) {
    // The stick rows pin down the dead zone: 6000 / 32767 is 0.18 and reads 0, while 16383 / 32767
    // is 0.5 and reads 0.375, which is (0.5 - 0.2) / (1 - 0.2). The triggers have no such gap:
    // 6553 / 32767 gives 0.2 of throttle, just too little to count as a press. A bare {} for held
    // means five times false.
    const DrivingCase cases[] = {
        {"at rest", {}, 0, 0, 0, {false, false, false, false, false}},
        {"a worn stick resting off centre reads centred", {6000, 0, 0, false}, 0, 0, 0, {}},
        {"full right trigger is full throttle", {0, 0, 32767, false}, 1, 0, 0, {true, false, false, false, false}},
        {"a light trigger throttles without pressing", {0, 0, 6553, false}, 0.2f, 0, 0, {}},
        {"left trigger brakes", {0, 32767, 0, false}, 0, 1, 0, {false, true, false, false, false}},
        {"stick full left steers left", {-32768, 0, 0, false}, 0, 0, -1, {false, false, true, false, false}},
        {"stick full right steers right", {32767, 0, 0, false}, 0, 0, 1, {false, false, false, true, false}},
        {"past the dead zone the turn starts from zero",
         {16383, 0, 0, false},
         0,
         0,
         0.375f,
         {false, false, false, true, false}},
        {"X holds the hand brake", {0, 0, 0, true}, 0, 0, 0, {false, false, false, false, true}},
        {"throttle and brake together press both",
         {0, 32767, 32767, false},
         1,
         1,
         0,
         {true, true, false, false, false}},
    };
    for (const DrivingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const PadDriving d = drivingFrom(c.axes);
        EXPECT_NEAR(d.throttle, c.throttle, 1e-3);
        EXPECT_NEAR(d.brake, c.brake, 1e-3);
        EXPECT_NEAR(d.steer, c.steer, 1e-3);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d.held[i], c.held[i]) << "button " << i;
    }
}

TEST(WindowGamepad, ReboundControlsDriveInPlaceOfTheDefaults) {
    ControlBindings c = ControlBindings::defaults();
    // The flag picks the half of the axis that counts. False is the negative half, which is up on
    // a stick: -32768 throttles and 32767 does not.
    c.bindPad(DrivingAction::Throttle, PadInput::axis(3, false));  // right stick up
    c.bindPad(DrivingAction::Brake, PadInput::button(0));          // A
    c.bindPad(DrivingAction::Left, PadInput::axis(0, true));       // the stick the other way round
    c.bindPad(DrivingAction::Right, PadInput::axis(0, false));
    // The hand brake is on or off, so an axis bound to it must pass a press threshold: 32767 holds
    // it, 6553 does not.
    c.bindPad(DrivingAction::Handbrake, PadInput::axis(kRightTriggerAxis, true));
    struct Case {
        const char* what;
        int axis;
        std::int16_t value;
        int button;  // -1 for none
        float throttle, brake, steer;
        bool held[5];
    };
    const Case cases[] = {
        {"the right trigger no longer throttles: it is the hand brake",
         kRightTriggerAxis,
         32767,
         -1,
         0,
         0,
         0,
         {false, false, false, false, true}},
        {"a light pull is no hand brake", kRightTriggerAxis, 6553, -1, 0, 0, 0, {}},
        {"right stick up throttles", 3, -32768, -1, 1, 0, 0, {true, false, false, false, false}},
        {"right stick down does not", 3, 32767, -1, 0, 0, 0, {}},
        {"A brakes fully", 0, 0, 0, 0, 1, 0, {false, true, false, false, false}},
        {"X, the old hand brake, does nothing", 0, 0, 2, 0, 0, 0, {}},
        {"the stick pushed right steers left", 0, 32767, -1, 0, 0, -1, {false, false, true, false, false}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PadReading pad;
        // Rows that test a button name axis 0 with value 0, a centred stick. "No button" has to be
        // -1 because 0 is a real one, A.
        pad.axes[k.axis] = k.value;
        if (k.button >= 0) pad.buttons[k.button] = true;
        const PadDriving d = drivingFrom(pad, c);
        EXPECT_NEAR(d.throttle, k.throttle, 1e-3);
        EXPECT_NEAR(d.brake, k.brake, 1e-3);
        EXPECT_NEAR(d.steer, k.steer, 1e-3);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d.held[i], k.held[i]) << "button " << i;
    }
}

// A menu as the shipped ones are: a title-less column of three buttons, and a row of two under it.
const std::vector<ScreenRect> kMenu = {
    {540, 200, 200, 60},  // 0 Start
    {540, 300, 200, 60},  // 1 Quick play
    {540, 400, 200, 60},  // 2 Volume
    {380, 520, 200, 60},  // 3 Rate us (left)
    {700, 520, 200, 60},  // 4 More games (right)
};

struct FocusCase {
    const char* what;
    std::optional<int> from;
    FocusMove move;
    std::optional<int> to;
};

TEST(WindowGamepad, TheDPadMovesTheFocusToTheNearestControlThatWay) {
    // Right from Rate us shows that lying in line outweighs plain distance: centre to centre
    // Volume is 200 away (160 across, 120 up) and More games 320, yet the answer is 4. Down from
    // Volume is a true tie, both row buttons lying 160 to the side. The D-pad does not wrap.
    const FocusCase cases[] = {
        {"nothing focused starts at the top", std::nullopt, FocusMove::Down, 0},
        {"a focus no longer on screen starts again at the top", 9, FocusMove::Up, 0},
        {"down the column", 0, FocusMove::Down, 1},
        {"up the column", 2, FocusMove::Up, 1},
        {"past the top there is nothing", 0, FocusMove::Up, std::nullopt},
        {"below the column, a tie goes to the first drawn", 2, FocusMove::Down, 3},
        {"along the row", 3, FocusMove::Right, 4},
        {"back along the row", 4, FocusMove::Left, 3},
        {"from the row up to the column", 4, FocusMove::Up, 2},
        {"nothing to the right of the row's end", 4, FocusMove::Right, std::nullopt},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nextFocus(kMenu, c.from, c.move), c.to);
    }
}

TEST(WindowGamepad, TabReachesEveryControlInReadingOrderAndWrapsRound) {
    // The row's two buttons sit between the column's; the D-pad's nearest-that-way skips them
    // going down the middle, Tab does not.
    std::optional<int> focus;
    std::vector<int> forward, back;
    // No focus leads to the first control, and the sixth step goes from 4 back to 0.
    for (int i = 0; i < 6; ++i) forward.push_back(*(focus = nextInReadingOrder(kMenu, focus, true)));
    EXPECT_EQ(forward, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    focus.reset();
    // Going backwards, no focus leads to the last control, hence the reset.
    for (int i = 0; i < 3; ++i) back.push_back(*(focus = nextInReadingOrder(kMenu, focus, false)));
    EXPECT_EQ(back, (std::vector<int>{4, 3, 2}));
    // Slightly uneven heights in one row still read left to right.
    const std::vector<ScreenRect> row = {{700, 100, 100, 60}, {100, 104, 100, 50}};
    // The right-hand button starts higher, at 100 against 104, so ordering by top edge alone would
    // answer 0.
    EXPECT_EQ(nextInReadingOrder(row, std::nullopt, true), 1);
    EXPECT_EQ(nextInReadingOrder({}, std::nullopt, true), std::nullopt);
}

TEST(WindowGamepad, AScreenWithoutControlsHasNothingToFocus) {
    EXPECT_EQ(nextFocus({}, std::nullopt, FocusMove::Down), std::nullopt);
    EXPECT_EQ(nextFocus({{0, 0, 10, 10}}, 0, FocusMove::Down), std::nullopt);
}

}  // namespace
}  // namespace br::app::window::test
