// Panels the game can show together, laid out at the window sizes players have: the level-complete
// overlay's "Well driven!" comes up while the seated panel may still be open (the finish is often
// reached straight after a pick-up), and must leave that panel's words and its OK readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/ui_view.h"
#include "window_shipped_game.h"

namespace br::app::window::test {
namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

const UiItem* itemReading(const UiFrame& frame, const std::string& text) {
    for (const UiItem& item : frame.items)
        if (item.text == text) return &item;
    return nullptr;
}

TEST(WindowOverlayLayout, WellDrivenStaysClearOfTheSeatedPanelAndItsOk) {
    auto game = ShippedGame::levelInPlay();
    game->click("Canvas/Instructions1/Close");
    game->world().findObject("Canvas/Instructions2")->SetActive(true);
    game->world().findObject("Canvas/CompleteOverlay")->SetActive(true);
    for (const auto& [w, h] : {std::pair{800.0f, 600.0f}, {1280.0f, 720.0f}, {1920.0f, 1080.0f}, {2560.0f, 1080.0f}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "x" + std::to_string(static_cast<int>(h)));
        const UiFrame frame = collectUi(game->world(), w, h);
        const UiItem* cheer = itemReading(frame, "Well driven!");
        const UiItem* seated = itemReading(frame, "All passengers are seated. Drive on!");
        ASSERT_TRUE(cheer && seated);
        EXPECT_FALSE(overlap(cheer->rect, seated->rect));
        bool sawOk = false;
        for (const PointerTarget& t : frame.targets) {
            if (!t.target) continue;
            const UiItem& button = frame.items[static_cast<size_t>(*t.target)];
            if (button.button.get() !=
                game->world().findObject("Canvas/Instructions2/Close")->GetComponent<engine::ButtonWidget>())
                continue;
            sawOk = true;
            EXPECT_FALSE(overlap(cheer->rect, button.rect)) << "over the seated panel's OK";
        }
        EXPECT_TRUE(sawOk);
    }
}

}  // namespace
}  // namespace br::app::window::test
