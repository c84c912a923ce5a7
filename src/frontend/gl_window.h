// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through libepoxy)
// and the Dear ImGui context that draws the UI into it.
#pragma once

#include <memory>
#include <string>

#include "render/pixel_size.h"

struct SDL_Window;
struct ImFont;

namespace br::app::window {

using render::PixelSize;

class GlWindow {
public:
    // Null, with the reason in `whyNot`, when there is no display or no OpenGL 3.3 on it.
    static std::unique_ptr<GlWindow> open(const std::string& title, PixelSize size, std::string& whyNot);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    PixelSize windowSize() const;    // in window coordinates, as pointer events and the UI count
    PixelSize drawableSize() const;  // in framebuffer pixels
    // The font for UI text: DejaVu Sans when installed, else ImGui's own.
    ImFont* font() const { return font_; }
    // Base pixel height the font was built at.
    float fontPixels() const { return fontPixels_; }

    // Builds the UI font again for text drawn `scale` times its reference size (and the display's
    // pixel density), so large windows get glyphs rasterised at their size, not stretched ones.
    // Call between frames; it does nothing while the size it would build is the one it has.
    void fitFontTo(float scale);

    void beginFrame();  // starts an ImGui frame
    void endFrame();    // renders the ImGui frame over what is drawn; does not swap
    void swap();

private:
    GlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoUp_ = false, imguiUp_ = false, imguiSdlUp_ = false, imguiGlUp_ = false;
    ImFont* font_ = nullptr;
    float fontPixels_ = 13;
    float fontBuiltFor_ = 1;  // the scale fitFontTo last built the font for
};

}  // namespace br::app::window
