// A size in pixels: the framebuffer the renderer draws into, or the window it lies in.
#pragma once

namespace br::app::render {

struct PixelSize {
    int width = 0, height = 0;
};

}  // namespace br::app::render
