// The shipped screens the layout tests open, each as a player reaches it, and how a laid-out item
// is named in their failure messages.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "frontend/ui_view.h"
#include "window_shipped_game.h"

namespace br::app::window::test {

inline std::unique_ptr<ShippedGame> menuHome() {
    auto game = std::make_unique<ShippedGame>(kShippedMenuScene);
    game->world().runFrames(1);
    return game;
}

inline std::unique_ptr<ShippedGame> menuVehicles() {
    auto game = menuHome();
    game->click("Canvas/Home/Start");
    game->world().runFrames(1);
    return game;
}

inline std::unique_ptr<ShippedGame> gameStartPanel() {
    auto game = std::make_unique<ShippedGame>(kShippedGameScene);
    game->world().runFrames(1);
    return game;
}

inline std::unique_ptr<ShippedGame> levelInstructions() { return ShippedGame::levelInPlay(); }

inline std::unique_ptr<ShippedGame> levelDriving() {
    auto game = ShippedGame::levelInPlay();
    game->click("Canvas/Instructions1/Close");
    game->world().runFrames(1);
    return game;
}

// The item's caption (or "(untitled)") and its rectangle on the screen.
inline std::string said(const UiItem& item) {
    std::ostringstream out;
    out << (item.text.empty() ? "(untitled)" : item.text) << " at {" << item.rect.x << ", " << item.rect.y << ", "
        << item.rect.w << ", " << item.rect.h << "}";
    return out.str();
}

}  // namespace br::app::window::test
