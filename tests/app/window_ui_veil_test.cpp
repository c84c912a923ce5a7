/*
 * Checks takeVeil, which looks at the bottom item of a UI frame and, if it is a visible fill
 * covering the whole window, returns its colour and makes the item transparent. The item stays in
 * the list because other data refers to items by index. When nothing qualifies, the result is a
 * fully transparent colour and the frame is unchanged.
 */
#include "app/window/ui_veil.h"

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

// Opaque and built from fill(), so a whole-window button differs from a panel that would be taken
// by its kind.
UiItem button(ScreenRect rect) {
    UiItem item = fill(rect, {0.2f, 0.6f, 0.1f, 1});
    item.kind = UiItem::Kind::Button;
    return item;
}

constexpr Color kDim{0, 0, 0, 0.35f};
constexpr Color kNone{0, 0, 0, 0};
constexpr ScreenRect kWindow{0, 0, 1280, 720};

// Items are drawn in list order, so the first lies underneath. Covering means reaching all four
// edges: x -10 with width 1300 ends at 1290, past 1280, and qualifies, while y 1 with height 719
// leaves the top row bare.
TEST(UiVeil, OnlyAWholeWindowFillUnderEverythingElseIsTaken) {
    struct Case {
        const char* what;
        std::vector<UiItem> items;
        Color veil;
    } cases[] = {
        {"a dimming panel under a button", {fill(kWindow, kDim), button({500, 400, 200, 80})}, kDim},
        {"a panel reaching past the window", {fill({-10, -10, 1300, 740}, kDim)}, kDim},
        {"one pixel short of the right edge", {fill({0, 0, 1279, 720}, kDim)}, kNone},
        {"one pixel short of the top", {fill({0, 1, 1280, 719}, kDim)}, kNone},
        {"a whole-window panel over a button", {button({500, 400, 200, 80}), fill(kWindow, kDim)}, kNone},
        {"a whole-window button", {button(kWindow)}, kNone},
        {"a panel already transparent", {fill(kWindow, kNone)}, kNone},
        {"nothing at all", {}, kNone},
    };
    for (Case& c : cases) {
        UiFrame frame;
        // A copy, because takeVeil alters the frame and the originals are needed for comparison.
        frame.items = c.items;
        EXPECT_EQ(takeVeil(frame, 1280, 720), c.veil) << c.what;
        ASSERT_EQ(frame.items.size(), c.items.size()) << c.what << ": the targets index the items";
        for (size_t i = 0; i < c.items.size(); ++i) {
            // The taken panel stays, drawn as nothing; everything else is left as it was.
            const bool taken = i == 0 && c.veil.a > 0;
            EXPECT_EQ(frame.items[i].color.a, taken ? 0 : c.items[i].color.a) << c.what << ", item " << i;
            EXPECT_EQ(frame.items[i].rect, c.items[i].rect) << c.what << ", item " << i;
        }
    }
}

// Each channel is clamped to 0..1 separately: 1.5 becomes 1, -0.2 becomes 0, 0.5 stays, and alpha
// 2 becomes 1.
TEST(UiVeil, ATakenColourIsKeptWithinTheRangeTheUiWouldDraw) {
    UiFrame frame;
    frame.items = {fill(kWindow, {1.5f, -0.2f, 0.5f, 2})};
    EXPECT_EQ(takeVeil(frame, 1280, 720), (Color{1, 0, 0.5f, 1}));
}

}  // namespace
}  // namespace br::app::window::test
