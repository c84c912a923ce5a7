// Every shipped screen laid out at the window shapes and sizes players have: nothing drawn outside
// the window, and no two things that take the pointer on top of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "frontend/ui_view.h"
#include "window_shipped_screens.h"

namespace br::app::window::test {
namespace {

struct WindowShape {
    const char* name;
    float width, height;
};

// Each name goes into the trace of a failed check, so it has to tell the row apart from others of
// the same ratio, as "4:3" and "4:3 large" do.
constexpr WindowShape kShapes[] = {
    {"16:9 720p", 1280, 720},    {"16:9 1080p", 1920, 1080},   {"16:9 4K", 3840, 2160},   {"16:10", 1280, 800},
    {"16:10 large", 2560, 1600}, {"4:3", 1280, 960},           {"4:3 large", 2880, 2160}, {"21:9", 2560, 1080},
    {"21:9 large", 3440, 1440},  {"21:9 4K high", 5040, 2160},
};

// Holds a function and not a game, so that a game is loaded only when a test runs and no two tests
// share one.
struct Screen {
    const char* name;
    std::function<std::unique_ptr<ShippedGame>()> open;
};

const Screen kScreens[] = {
    {"menu home", menuHome},
    {"menu vehicles", menuVehicles},
    {"game start panel", gameStartPanel},
    {"level instructions", levelInstructions},
    {"level driving", levelDriving},
};

// Each extent is the nearer far edge minus the farther near edge, negative when there is a gap.
// Both must pass half a pixel, so controls that touch or share a rounding sliver are accepted:
// spans 0..100 and 99.6..150 share 0.4 and do not overlap.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

class WindowScreenLayout : public ::testing::TestWithParam<Screen> {};

TEST_P(WindowScreenLayout, StaysInsideTheWindowWithoutControlsOverlappingAtEveryShape) {
    const auto game = GetParam().open();
    for (const WindowShape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const UiFrame frame = collectUi(game->world(), shape.width, shape.height);
        ASSERT_FALSE(frame.items.empty());
        for (const UiItem& item : frame.items) {
            const ScreenRect& r = item.rect;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= shape.width + 0.5f &&
                        r.y + r.h <= shape.height + 0.5f)
                << said(item) << " leaves the " << shape.width << "x" << shape.height << " window";
        }
        // A target names its item by index into the same frame's items; targets without an item
        // are skipped. The pointers stay good because the frame is const and outlives them.
        std::vector<const UiItem*> controls;
        for (const PointerTarget& t : frame.targets)
            if (t.target) controls.push_back(&frame.items[*t.target]);
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(controls[i]->rect, controls[j]->rect))
                    << said(*controls[i]) << " overlaps " << said(*controls[j]);
    }
}

TEST_P(WindowScreenLayout, TextGrowsWithTheWindowAndKeepsItsProportions) {
    const auto game = GetParam().open();
    const UiFrame small = collectUi(game->world(), 1280, 720);
    const UiFrame large = collectUi(game->world(), 3840, 2160);
    // Items are compared by index below, so a differing count has to end the test first.
    ASSERT_EQ(small.items.size(), large.items.size());
    for (std::size_t i = 0; i < small.items.size(); ++i) {
        // Both sides of the window grow threefold (3840 / 1280 and 2160 / 720), so 20 pixel text
        // must become 60.
        EXPECT_FLOAT_EQ(large.items[i].fontPixels, 3 * small.items[i].fontPixels) << said(small.items[i]);
        EXPECT_FLOAT_EQ(large.items[i].rect.w, 3 * small.items[i].rect.w) << said(small.items[i]);
    }
}

// Test names may not hold spaces, so "menu home" becomes menu_home.
INSTANTIATE_TEST_SUITE_P(Shipped, WindowScreenLayout, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

}  // namespace
}  // namespace br::app::window::test
