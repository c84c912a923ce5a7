// Saves what the window's back buffer holds as a PNG file.
#pragma once

#include <filesystem>
#include <string>

#include "frontend/gl_window.h"

namespace br::app::window {

// Reads the framebuffer of the current context (call after drawing, before swapping). False, with
// the reason in `error`, when the file cannot be written.
bool writeScreenshot(const std::filesystem::path& file, PixelSize size, std::string& error);

}  // namespace br::app::window
