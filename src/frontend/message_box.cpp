#include "frontend/message_box.h"

#include <SDL.h>

namespace br::app::window {

void showErrorBox(const std::string& title, const std::string& text) {
    // SDL opens its own connection to the display for the box; no SDL_Init is needed, and a failure
    // (no display) only means the box is not seen.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace br::app::window
