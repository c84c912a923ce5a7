/*
 * Feeds hand-built frames to takeVeil, which looks for a fill covering the whole window, returns
 * its colour and leaves the item in its place, fully transparent. Captions beneath a black veil
 * are darkened in the frame to make up for the panel that is no longer drawn. The items stand in
 * drawing order, so what comes before a panel in a list lies under it. No world or window is
 * needed.
 */
#include "frontend/ui_veil.h"

#include <gtest/gtest.h>

namespace br::app::window::test {
namespace {

UiItem fill(ScreenRect rect, Color color) {
    UiItem item;
    item.kind = UiItem::Kind::Fill;
    item.rect = rect;
    item.color = color;
    return item;
}

// Its rectangle lies well inside the window, so a whole-window panel listed after it covers it
// completely.
UiItem caption(Color color) {
    UiItem item = fill({440, 304, 400, 40}, color);
    item.kind = UiItem::Kind::Text;
    item.text = "City Bus";
    return item;
}

UiItem button(ScreenRect rect) {
    UiItem item = fill(rect, {0.2f, 0.6f, 0.1f, 1});
    item.kind = UiItem::Kind::Button;
    return item;
}

// Black at 0.35 leaves 1 - 0.35 = 0.65 of what lies under it, which is how white becomes
// kDimmedWhite below.
constexpr Color kDim{0, 0, 0, 0.35f};
// Serves twice: the answer when no veil is taken, and the colour a taken fill is left with.
constexpr Color kNone{0, 0, 0, 0};
constexpr ScreenRect kWindow{0, 0, 1280, 720};

TEST(UiVeil, OnlyAWholeWindowFillWithNothingButCaptionsUnderItIsTaken) {
    // Red cannot be made up for by scaling: at half alpha it would turn white into {1, 0.5, 0.5},
    // keeping one channel and halving two.
    constexpr Color kWhite{1, 1, 1, 1}, kDimmedWhite{0.65f, 0.65f, 0.65f, 1}, kRed{1, 0, 0, 0.5f};
    struct Case {
        const char* what;
        std::vector<UiItem> items;
        Color veil;
        std::vector<Color> after;  // each item's colour once the veil is taken
    } cases[] = {
        {"a dimming panel under a button",
         {fill(kWindow, kDim), button({500, 400, 200, 80})},
         kDim,
         {{0, 0, 0, 0}, button({}).color}},
        {"a panel reaching past the window", {fill({-10, -10, 1300, 740}, kDim)}, kDim, {{0, 0, 0, 0}}},
        {"a caption under a black panel, dimmed as the panel would",
         {caption(kWhite), fill(kWindow, kDim)},
         kDim,
         {kDimmedWhite, {0, 0, 0, 0}}},
        {"a caption under a red panel", {caption(kWhite), fill(kWindow, kRed)}, kNone, {kWhite, kRed}},
        {"one pixel short of the right edge", {fill({0, 0, 1279, 720}, kDim)}, kNone, {kDim}},
        {"one pixel short of the top", {fill({0, 1, 1280, 719}, kDim)}, kNone, {kDim}},
        {"a whole-window panel over a button",
         {button({500, 400, 200, 80}), fill(kWindow, kDim)},
         kNone,
         {button({}).color, kDim}},
        {"a whole-window button", {button(kWindow)}, kNone, {button({}).color}},
        {"a panel already transparent", {fill(kWindow, kNone)}, kNone, {kNone}},
        {"captions only", {caption(kWhite)}, kNone, {kWhite}},
        {"nothing at all", {}, kNone, {}},
    };
    for (Case& c : cases) {
        UiFrame frame;
        frame.items = c.items;
        EXPECT_EQ(takeVeil(frame, 1280, 720), c.veil) << c.what;
        ASSERT_EQ(frame.items.size(), c.items.size()) << c.what << ": the targets index the items";
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Color got = frame.items[i].color, want = c.after[i];
            // The scaled channels may be off by float rounding; alpha is compared exactly, since a
            // caption keeps its own and a taken fill ends at 0.
            EXPECT_NEAR(got.r, want.r, 1e-6f) << c.what << ", item " << i;
            EXPECT_NEAR(got.g, want.g, 1e-6f) << c.what << ", item " << i;
            EXPECT_NEAR(got.b, want.b, 1e-6f) << c.what << ", item " << i;
            EXPECT_EQ(got.a, want.a) << c.what << ", item " << i;
            EXPECT_EQ(frame.items[i].rect, c.items[i].rect) << c.what << ", item " << i;
        }
    }
}

TEST(UiVeil, ATakenColourIsKeptWithinTheRangeTheUiWouldDraw) {
    UiFrame frame;
    frame.items = {fill(kWindow, {1.5f, -0.2f, 0.5f, 2})};
    // Each channel is clamped by itself: 1.5 and the alpha of 2 come down to 1, -0.2 rises to 0,
    // and 0.5 stays.
    EXPECT_EQ(takeVeil(frame, 1280, 720), (Color{1, 0, 0.5f, 1}));
}

}  // namespace
}  // namespace br::app::window::test
