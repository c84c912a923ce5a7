// How the UI font's glyphs are built into ImGui's atlas.
#pragma once

#include <imgui.h>

namespace br::app::window {

// Glyphs are built at the largest size a caption is drawn at and only ever drawn smaller, so the
// sideways oversampling ImGui does by default (for text drawn at its built size) buys nothing and
// doubled the atlas: a texture of about 2 MB at 1280x720 instead of 1.
inline ImFontConfig uiFontConfig() {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    return config;
}

}  // namespace br::app::window
