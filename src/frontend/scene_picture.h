// Takes pictures of a game session between its frames, as the window shows it: the 3D view, the
// route's map, the UI and the ads over it, at the size asked for. Opens its own window on the first picture and
// keeps it for the next, resized to each picture's size; the scenario runner's `screenshot` step
// uses it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "session/game_session.h"
#include "frontend/gl_window.h"

namespace br::app::window {

class ScenePicture {
public:
    ScenePicture();
    ~ScenePicture();
    ScenePicture(const ScenePicture&) = delete;
    ScenePicture& operator=(const ScenePicture&) = delete;

    // Draws the session's world in a window of `size` and saves it as a PNG file; false, with the
    // reason in `error`, when no window opens, the display will not give it that size, or the file
    // cannot be written.
    bool take(GameSession& session, const std::filesystem::path& file, PixelSize size, std::string& error);

private:
    std::unique_ptr<GlWindow> window_;
};

}  // namespace br::app::window
