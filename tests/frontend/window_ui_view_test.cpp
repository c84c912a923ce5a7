/*
 * Loads fixture scenes, lays them out with collectUi at a chosen window size and checks the flat
 * list of items and the pointer targets that come back. A frame is a snapshot: a change to the
 * world shows in the next collectUi, not in a frame already taken. Items are listed in drawing
 * order, and targetAt answers with an index into them, by which a hit is traced back to its
 * button.
 */
#include "frontend/ui_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/builtin_components.h"
#include "window_fixture.h"

namespace br::app::window::test {
namespace {

using Kind = UiItem::Kind;

// Names an item by kind and text so that a whole frame compares as one list of strings. A button
// without a caption of its own reads "button " with the space kept.
std::string describe(const UiItem& item) {
    switch (item.kind) {
        case Kind::Fill: return "fill";
        case Kind::Icon: return "icon";
        case Kind::Text: return "text " + item.text;
        case Kind::Button: return "button " + item.text;
        case Kind::Slider: return "slider";
    }
    // Reached if the kind matches none of the enumerators; the switch has no default.
    return "?";
}

std::vector<std::string> described(const UiFrame& frame) {
    std::vector<std::string> out;
    for (const auto& item : frame.items) out.push_back(describe(item));
    return out;
}

class WindowUiView : public WindowFixtureTest {};

TEST_F(WindowUiView, CanvasesInSortOrderThenFileOrderWithTheirShownWidgetsInHierarchyOrder) {
    load(kUiRulesScene);
    const UiFrame frame = collectUi(world(), 1280, 720);
    // Front (0), its nested canvas Inner (1), Back and Twin (2, in file order), FadeCanvas (3). The
    // inactive object and the disabled label are not drawn; a button with a Text child leaves its
    // caption to the child.
    EXPECT_EQ(described(frame), (std::vector<std::string>{"button Plain", "button ", "text Caption", "text inner",
                                                          "text back", "text twin", "fill"}));
}

TEST_F(WindowUiView, WidgetsShownOrHiddenDuringPlayAppearAndVanishNextDraw) {
    load(kUiRulesScene);
    object("Front/Off").SetActive(true);
    object("Back").SetActive(false);
    // Below Front's 0, so the fade moves from last to first. Twin shares Back's old sort order but
    // stays, being a canvas of its own.
    object("FadeCanvas").GetComponent<engine::Canvas>()->sortOrder = -1;
    EXPECT_EQ(described(collectUi(world(), 1280, 720)),
              (std::vector<std::string>{"fill", "button Plain", "button ", "text Caption", "text off", "text inner",
                                        "text twin"}));
}

TEST_F(WindowUiView, ButtonsTakeThePointerUntilAVisiblePictureCoversThem) {
    load(kUiRulesScene);
    const UiFrame frame = collectUi(world(), 1280, 720);
    // Plain is the first item, as the drawing order test above establishes.
    const ScreenRect plain = frame.items[0].rect;
    EXPECT_EQ(plain, (ScreenRect{220, 320, 200, 80}));
    const auto hit = targetAt(frame.targets, plain.x + 10, plain.y + 10);
    ASSERT_TRUE(hit) << "a full-screen fade at alpha 0 does not take clicks";
    EXPECT_EQ(frame.items[*hit].button.get(), object("Front/Plain").GetComponent<engine::ButtonWidget>());

    object("FadeCanvas/Fade").GetComponent<engine::ImageWidget>()->setAlpha(0.5f);
    // Collected anew, as the earlier frame still holds the fade at alpha 0. Now visible and drawn
    // last, the fade covers the button, and as it is no button itself the point has no target.
    const UiFrame faded = collectUi(world(), 1280, 720);
    EXPECT_EQ(faded.items.back().rect, (ScreenRect{0, 0, 1280, 720}));
    EXPECT_EQ(targetAt(faded.targets, plain.x + 10, plain.y + 10), std::nullopt);
}

TEST_F(WindowUiView, AProgressBarShowsHowFarItHasFilledButTakesNoDrag) {
    load(kLoadingScene);
    world().runFrames(90);
    const UiFrame frame = collectUi(world(), 1280, 720);
    const auto bar = std::find_if(frame.items.begin(), frame.items.end(),
                                  [](const UiItem& item) { return item.kind == Kind::Slider; });
    // Stops the test here, since the iterator is dereferenced next and end() must not be.
    ASSERT_NE(bar, frame.items.end());
    EXPECT_FALSE(bar->interactable);
    EXPECT_NEAR(bar->fraction, 0.5f, 0.02f);
    EXPECT_EQ(bar->color, (Color{1, 0.5f, 0, 1}));
    // Its rectangle hides what lies under it without being a target itself.
    const auto own = std::find_if(frame.targets.begin(), frame.targets.end(),
                                  [&](const PointerTarget& t) { return t.rect == bar->rect; });
    ASSERT_NE(own, frame.targets.end());
    // An entry without a target still blocks the pointer within its rectangle; it just leads to no
    // item.
    EXPECT_EQ(own->target, std::nullopt);
}

TEST_F(WindowUiView, TextSizeFollowsTheWindowScale) {
    load(kUiRulesScene);
    const UiFrame small = collectUi(world(), 640, 360);
    const UiFrame big = collectUi(world(), 2560, 1440);
    ASSERT_EQ(small.items.size(), big.items.size());
    // Item 2 is "text Caption". Its 24 pixels hold at 1280 x 720, so it gets 12 at 640 x 360 and
    // 48 at 2560 x 1440, four times as much.
    EXPECT_FLOAT_EQ(big.items[2].fontPixels, 4 * small.items[2].fontPixels);
    EXPECT_FLOAT_EQ(big.items[2].fontPixels, 2 * 24.0f);
}

TEST_F(WindowUiView, AButtonHandleReadsAsAbsentOnceItsObjectIsGone) {
    load(kUiRulesScene);
    const UiFrame frame = collectUi(world(), 1280, 720);
    // Copied before the object is destroyed; the step that follows lets the world carry on without
    // it before the handle is read again.
    const Ref<engine::ButtonWidget> plain = frame.items[0].button;
    ASSERT_TRUE(plain);
    world().destroy(object("Front/Plain"));
    world().step();
    EXPECT_FALSE(plain) << "a click queued for it finds nothing to click";
}

}  // namespace
}  // namespace br::app::window::test
