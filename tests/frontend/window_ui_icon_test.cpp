// HUD icons: laid out as every element is, drawn over the object's pictures and under its text,
// in their own colour and shape, taking no clicks; an icon name the front end cannot draw is said.
#include "engine/ui_icon.h"

#include <gtest/gtest.h>

#include "frontend/ui_view.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace br::app::window::test {
namespace {

using engine::SceneObject;

// One object, Coins, carries a picture, an icon and a text under a single canvas, so their drawing
// order can be read straight off a frame's items. The pointers are borrowed from the world, for
// tests to change the parts before a layout.
class WindowUiIcon : public ::testing::Test {
protected:
    WindowUiIcon() {
        canvas = &world.createObject("Canvas");
        world.addComponent<engine::Canvas>(*canvas);
        coins = &world.createObject("Coins", canvas);
        auto& plate = world.addComponent<engine::ImageWidget>(*coins);
        plate.setColor({0, 0, 0, 0.5f});
        icon = &world.addComponent<engine::UiIcon>(*coins);
        // Anchor, offset and size. The anchor's height counts from the bottom, so 0.94 lands 6 %
        // below the top; offset and size grow with the window, 32 becoming 48 at 1920 x 1080.
        icon->rect = {{0.9f, 0.94f, 0}, {-75, 0, 0}, {32, 32, 0}};
        icon->color = {1, 0.8f, 0.1f, 1};
        auto& text = world.addComponent<engine::TextLabel>(*coins);
        text.setText("12");
    }
    // Kept out of the constructor so that a test can name the icon first; the canvas alone is
    // passed, Coins being its child.
    void awaken() { world.awaken({canvas}); }

    // Declared before the world, which is given its address: members are destroyed in reverse
    // order, so the log outlives the world.
    RecordingLog log;
    engine::World world{Services{.log = &log}};
    SceneObject* canvas = nullptr;
    SceneObject* coins = nullptr;
    engine::UiIcon* icon = nullptr;
};

TEST_F(WindowUiIcon, DrawnBetweenTheObjectsPictureAndItsTextWhereItsRectSaysAndTakingNoClicks) {
    icon->icon = "gate";
    awaken();
    const UiFrame frame = collectUi(world, 1920, 1080);
    ASSERT_EQ(frame.items.size(), 3u);
    EXPECT_EQ(frame.items[0].kind, UiItem::Kind::Fill);
    EXPECT_EQ(frame.items[1].kind, UiItem::Kind::Icon);
    EXPECT_EQ(frame.items[2].kind, UiItem::Kind::Text);
    const UiItem& drawn = frame.items[1];
    EXPECT_EQ(drawn.icon, engine::IconShape::Gate);
    EXPECT_EQ(drawn.color, (Color{1, 0.8f, 0.1f, 1}));
    // At 1.5 times the reference size: centred 112.5 px left of 90 % across, 6 % down.
    EXPECT_NEAR(drawn.rect.x + drawn.rect.w / 2, 1920 * 0.9f - 75 * 1.5f, 1e-3f);
    EXPECT_NEAR(drawn.rect.y + drawn.rect.h / 2, 1080 * 0.06f, 1e-3f);
    EXPECT_NEAR(drawn.rect.w, 48, 1e-3f);
    EXPECT_EQ(frame.targets.size(), 1u) << "only the half-visible picture hides what lies under it";
}

TEST_F(WindowUiIcon, AnIconItCannotDrawIsSaidOnceAndShownAsACoin) {
    icon->icon = "trophy";
    awaken();
    EXPECT_EQ(icon->shape(), engine::IconShape::Coin);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("UiIcon on Canvas/Coins: icon \"trophy\" is none of coin, gate, clock"),
              std::string::npos)
        << log.lines()[0];
}

TEST_F(WindowUiIcon, HiddenWithItsObjectOrWhenSwitchedOff) {
    awaken();
    icon->setEnabled(false);
    EXPECT_EQ(collectUi(world, 1280, 720).items.size(), 2u);
    icon->setEnabled(true);
    // The icon is switched on again first, so the empty frame is the inactive object's doing: its
    // picture and text vanish too.
    coins->SetActive(false);
    EXPECT_TRUE(collectUi(world, 1280, 720).items.empty());
}

}  // namespace
}  // namespace br::app::window::test
