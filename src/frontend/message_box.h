// A message for a player who started the game from the desktop's menu and sees no terminal.
#pragma once

#include <string>

namespace br::app::window {

// Shows `text` in a modal error box and waits for it to be closed. Does nothing where no display
// answers (the caller has written the same text to standard error).
void showErrorBox(const std::string& title, const std::string& text);

}  // namespace br::app::window
