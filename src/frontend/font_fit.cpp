// GlWindow::fitFontTo: the UI font rebuilt at the window's scale.
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "frontend/gl_window.h"
#include "frontend/ui_font.h"

namespace br::app::window {

namespace {
constexpr const char* kUiFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The size glyphs are built at for the reference window; text is drawn at most a little larger.
constexpr float kBasePixels = 48;
// Scales are built in steps of a quarter, so a window dragged wider rebuilds a few times, not on
// every pixel; glyphs are never stretched by more than a quarter.
constexpr float kScaleStep = 0.25f;
// Beyond this one glyph would not fit ImGui's atlas comfortably; such windows stretch a little.
constexpr float kLargestScale = 4;
}  // namespace

void GlWindow::fitFontTo(float scale) {
    if (!imguiGlUp_) return;
    const PixelSize window = windowSize(), drawable = drawableSize();
    const float density = window.width > 0 ? static_cast<float>(drawable.width) / window.width : 1.0f;
    const float wanted = std::clamp(std::ceil(scale * density / kScaleStep) * kScaleStep, 1.0f, kLargestScale);
    if (wanted == fontBuiltFor_ || !font_) return;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFont* built = nullptr;
    if (std::filesystem::exists(kUiFontFile)) {
        const ImFontConfig config = uiFontConfig();
        built = io.Fonts->AddFontFromFileTTF(kUiFontFile, kBasePixels * wanted, &config);
    }
    if (!built) {
        ImFontConfig config;
        config.SizePixels = 26 * wanted;
        built = io.Fonts->AddFontDefault(&config);
    }
    font_ = built;
    fontPixels_ = built->FontSize;
    fontBuiltFor_ = wanted;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

}  // namespace br::app::window
