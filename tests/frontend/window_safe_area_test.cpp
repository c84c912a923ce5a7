// Every panel of the shipped scenes laid out around the banners a phone's ad network puts over
// them: at the window sizes players have and with the smart banner at the top, at the bottom or
// absent (and the level-complete panel's medium rectangle at the bottom left), no button the
// player can see lies under an ad or outside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "frontend/frame_layout.h"
#include "window_shipped_screens.h"

namespace br::app::window::test {
namespace {

using sim_ads::BannerKind;
using sim_ads::BannerState;

// Describes a banner that has already loaded, by size and anchor only. Its rectangle in the window
// is worked out later by layoutFrame, so one description serves every window size.
BannerState banner(BannerKind kind, ads::AdSize size, int position) {
    BannerState b;
    b.kind = kind;
    b.size = size;
    b.position = position;
    b.loaded = true;
    return b;
}

// One panel to check. `open` is a function, so the game is built when the panel's own test runs
// and not while the table below is being initialised.
struct Panel {
    const char* name;
    std::function<std::unique_ptr<ShippedGame>()> open;
    bool mediumRectangle = false;  // the panel brings up the 300 x 250 one at the bottom left
};

// A panel of the game scene shown over play, as the game shows it: the HUD hidden behind it.
std::function<std::unique_ptr<ShippedGame>()> overPlay(std::string path) {
    // The path is captured by value because the returned function is called long after this one
    // has ended.
    return [path] {
        auto game = levelDriving();
        // With the HUD and the controls hidden, their buttons do not count among those the panel
        // shows.
        game->world().findObject("Canvas/HUD")->SetActive(false);
        game->world().findObject("Canvas/Controls")->SetActive(false);
        game->world().findObject(path)->SetActive(true);
        game->world().runFrames(1);
        return game;
    };
}

const Panel kPanels[] = {
    {"menu home", menuHome},
    {"menu vehicles", menuVehicles},
    {"playground",
     [] {
         auto game = std::make_unique<ShippedGame>(2);
         game->world().runFrames(1);
         return game;
     }},
    {"game start panel", gameStartPanel},
    {"game vehicles",
     [] {
         auto game = gameStartPanel();
         game->click("Canvas/Panels/Start/Play");
         game->world().runFrames(1);
         return game;
     }},
    {"level instructions", levelInstructions},
    {"level driving", levelDriving},
    {"passengers seated", overPlay("Canvas/Instructions2")},
    {"level complete", overPlay("Canvas/LevelComplete"), true},
    {"level failed", overPlay("Canvas/LevelFail")},
    {"not enough coins", overPlay("Canvas/NotEnoughCoins")},
    {"store", overPlay("Canvas/Store")},
};

struct WindowSize {
    float width, height;
};
// One 4:3 size and two 16:9 sizes.
constexpr WindowSize kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}};

enum class Smart { Top, Bottom, Absent };

// The comparisons are strict, so rectangles that merely share an edge do not meet: a button ending
// at y = 670 is clear of a banner that starts at 670.
bool meets(const ScreenRect& a, const AdRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class WindowSafeArea : public ::testing::TestWithParam<Panel> {};

TEST_P(WindowSafeArea, NoShownButtonMeetsABannerOrLeavesTheWindow) {
    // One game serves all nine layouts, three sizes by three smart banner places. No frame runs
    // between them, so the panel stays in the same state and only the layout changes.
    const auto game = GetParam().open();
    for (const WindowSize& size : kSizes)
        for (const Smart smart : {Smart::Top, Smart::Bottom, Smart::Absent}) {
            std::vector<BannerState> banners;
            if (smart != Smart::Absent)
                banners.push_back(banner(BannerKind::Smart, ads::AdSize::SmartBanner(),
                                         smart == Smart::Top ? ads::Top : ads::Bottom));
            // Added whatever the smart banner does, so the level-complete panel is also laid out
            // around this rectangle alone and around both together.
            if (GetParam().mediumRectangle)
                banners.push_back(banner(BannerKind::MediumRectangle, ads::AdSize::MediumRectangle(), ads::BottomLeft));
            SCOPED_TRACE(std::to_string(static_cast<int>(size.width)) + "x" +
                         std::to_string(static_cast<int>(size.height)) + ", smart banner " +
                         (smart == Smart::Top      ? "top"
                          : smart == Smart::Bottom ? "bottom"
                                                   : "absent"));
            ShownFrame frame;
            layoutFrame(game->world(), banners, std::nullopt, size.width, size.height, frame);
            int buttons = 0;
            for (const UiItem& item : frame.ui.items) {
                if (item.kind != UiItem::Kind::Button) continue;
                // Shown: not hidden from the pointer by a picture drawn over it.
                const ScreenRect& r = item.rect;
                // The button's centre stands for the whole of it: the button counts as shown when
                // the pointer target found there belongs to the same button. One covered at its
                // centre is skipped, as the player could not press it there.
                const auto top = targetAt(frame.ui.targets, r.x + r.w / 2, r.y + r.h / 2);
                if (!top || frame.ui.items[*top].button != item.button) continue;
                ++buttons;
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= size.width && r.y + r.h <= size.height)
                    << said(item) << " leaves the window";
                for (const BannerView& b : frame.ads.banners)
                    EXPECT_FALSE(meets(r, b.rect)) << said(item) << " meets the banner at {" << b.rect.x << ", "
                                                   << b.rect.y << ", " << b.rect.w << ", " << b.rect.h << "}";
            }
            // Guards against an empty pass: with no button shown, the checks in the loop above
            // would never run.
            EXPECT_GT(buttons, 0) << "the panel shows no button";
            // A banner dropped by the layout would leave nothing for the buttons to meet, so each
            // one handed in must come back placed.
            EXPECT_EQ(frame.ads.banners.size(), banners.size());
        }
}

// Test names in GoogleTest may hold only letters, digits and underscores, so "menu home" becomes
// "menu_home". Names in the table must stay unique and use no other punctuation.
INSTANTIATE_TEST_SUITE_P(Shipped, WindowSafeArea, ::testing::ValuesIn(kPanels), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// Checks freeArea on its own, with banner rectangles given by hand in a 1280 x 720 window and no
// game behind them.
TEST(AdFreeArea, TheUiTakesTheLargestStripEachBannerLeaves) {
    auto at = [](BannerKind kind, float x, float y, float w, float h) { return BannerView{kind, {x, y, w, h}, 0}; };
    struct Case {
        const char* what;
        std::vector<BannerView> banners;
        AdRect expected;
    };
    // The expected strips follow from their areas. Beside the medium rectangle 980 x 720 = 705,600
    // is left, above it 1280 x 470 = 601,600, so the strip beside it wins. Under a top banner the
    // choice is 980 x 670 = 656,600 against 1280 x 420 = 537,600, with the same result. In the
    // last case the second banner ends at y = 50, where the free part begins, so it takes nothing
    // more away.
    const Case cases[] = {
        {"no banner: the whole window", {}, {0, 0, 1280, 720}},
        {"a bottom banner: everything above it", {at(BannerKind::Smart, 0, 670, 1280, 50)}, {0, 0, 1280, 670}},
        {"a top banner: everything below it", {at(BannerKind::Smart, 0, 0, 1280, 50)}, {0, 50, 1280, 670}},
        {"a medium rectangle bottom left: the wider of the strips beside and above it",
         {at(BannerKind::MediumRectangle, 0, 470, 300, 250)},
         {300, 0, 980, 720}},
        {"a top banner and the medium rectangle: clear of both",
         {at(BannerKind::Smart, 0, 0, 1280, 50), at(BannerKind::MediumRectangle, 0, 470, 300, 250)},
         {300, 50, 980, 670}},
        {"a banner off the free part changes nothing",
         {at(BannerKind::Smart, 0, 0, 1280, 50), at(BannerKind::Standard, 480, 0, 320, 50)},
         {0, 50, 1280, 670}},
    };
    for (const Case& c : cases) EXPECT_EQ(freeArea(c.banners, 1280, 720), c.expected) << c.what;
}

}  // namespace
}  // namespace br::app::window::test
