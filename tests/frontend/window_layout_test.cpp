/*
 * Checks where a rectangle laid out for a 1280 x 720 window lands in a window of another size, and
 * which element the pointer hits. layoutRect puts the centre at a fraction of the window plus an
 * offset, with offset and size multiplied by uiScale, and turns +Y up into a top-left corner with
 * +Y down. targetAt takes rectangles in drawing order and answers for the last one that holds the
 * point.
 */
#include "frontend/window_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace br::app::window {

// gtest finds PrintTo through the namespace of its argument, so it has to stay outside the unnamed
// namespace for failures to show the numbers.
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

engine::UiRect rect(float ax, float ay, float ox, float oy, float w, float h) {
    engine::UiRect r;
    r.anchor = {ax, ay, 0};
    r.offset = {ox, oy, 0};
    r.size = {w, h, 0};
    return r;
}

struct LayoutCase {
    const char* what;
    float windowW, windowH;
    engine::UiRect rect;
    ScreenRect expected;  // top-left origin, +Y down
};

TEST(WindowLayout, AnchorIsAFractionOfTheWindowAndOffsetAndSizeScaleBySmallerRatio) {
    // The wide window, traced: the scale is min(2560 / 1280, 720 / 720) = 1, the anchor is the
    // corner 2560, 720, the centre lies 110 left and 60 up of it at 2450, 660, and taking off half
    // of 200 x 80 gives 2350, 620.
    const LayoutCase cases[] = {
        {"centred at the reference size", 1280, 720, rect(0.5f, 0.5f, 0, 0, 200, 100), {540, 310, 200, 100}},
        {"offset counts up and right from the anchor",
         1280,
         720,
         rect(0.5f, 0.5f, 100, 50, 200, 100),
         {640, 260, 200, 100}},
        {"anchor 0,1 is the top-left corner", 1280, 720, rect(0, 1, 110, -60, 200, 100), {10, 10, 200, 100}},
        {"anchor 1,0 is the bottom-right corner", 1280, 720, rect(1, 0, -110, 60, 200, 80), {1070, 620, 200, 80}},
        {"half-size window halves offset and size", 640, 360, rect(0, 1, 110, -60, 200, 100), {5, 5, 100, 50}},
        {"wide window: height limits the scale, the anchor follows the width",
         2560,
         720,
         rect(1, 0, -110, 60, 200, 80),
         {2350, 620, 200, 80}},
        {"tall window: width limits the scale, the anchor follows the height",
         1280,
         1440,
         rect(0, 1, 110, -60, 200, 100),
         {10, 10, 200, 100}},
        {"double-size window doubles everything",
         2560,
         1440,
         rect(0.5f, 0.5f, 100, 50, 200, 100),
         {1280, 520, 400, 200}},
    };
    for (const auto& c : cases) EXPECT_EQ(layoutRect(c.rect, c.windowW, c.windowH), c.expected) << c.what;
}

TEST(WindowLayout, ScaleIsTheSmallerOfTheTwoRatios) {
    EXPECT_FLOAT_EQ(uiScale(1280, 720), 1.0f);
    EXPECT_FLOAT_EQ(uiScale(1920, 720), 1.0f);
    EXPECT_FLOAT_EQ(uiScale(1280, 360), 0.5f);
    EXPECT_FLOAT_EQ(uiScale(640, 1440), 0.5f);
}

TEST(WindowPointer, TopmostElementUnderThePointerTakesIt) {
    // An empty index stands for an element that is no button but still covers what lies below: it
    // ends the search with no target.
    const std::vector<PointerTarget> targets = {
        {{0, 0, 100, 100}, 0},               // a button
        {{50, 50, 100, 100}, 1},             // a button drawn over part of it
        {{200, 0, 100, 100}, 2},             // a button under a picture
        {{180, 0, 200, 50}, std::nullopt},   // the picture
        {{400, 0, 100, 100}, std::nullopt},  // a picture under a button
        {{400, 0, 100, 100}, 3},
    };
    EXPECT_EQ(targetAt(targets, 10, 10), 0);
    EXPECT_EQ(targetAt(targets, 60, 60), 1) << "the later one is on top";
    EXPECT_EQ(targetAt(targets, 250, 20), std::nullopt) << "a picture over a button hides it from the pointer";
    EXPECT_EQ(targetAt(targets, 250, 80), 2) << "below the picture the button is reachable";
    EXPECT_EQ(targetAt(targets, 450, 50), 3);
    EXPECT_EQ(targetAt(targets, 700, 50), std::nullopt);
    EXPECT_EQ(targetAt(targets, 100, 10), std::nullopt) << "the right edge is outside";
    EXPECT_EQ(targetAt(targets, 0, 0), 0) << "the top-left corner is inside";
}

}  // namespace
}  // namespace br::app::window
