/*
 * Opens an SDL window with an OpenGL 3.3 core context and a Dear ImGui layer, and brackets the
 * drawing of each frame. open() notes each stage in the object as it comes up, so an early return
 * lets the destructor undo just what was started. A frame runs beginFrame, the UI calls, endFrame,
 * then swap. Nothing here clears the framebuffer, so the UI lands on top of what was drawn before
 * it.
 */
#include "app/window/gl_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <filesystem>

namespace br::app::window {

namespace {
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Built large and scaled down, so big captions stay sharp.
constexpr float kFontBuildPixels = 48;
}  // namespace

// Judge success by the pointer and not by whyNot, which can still hold the message of a failed
// first try when the second one worked.
std::unique_ptr<GlWindow> GlWindow::open(const std::string& title, PixelSize size, std::string& whyNot) {
    std::unique_ptr<GlWindow> w(new GlWindow);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    w->videoUp_ = true;
    // SDL falls back on drivers that draw nowhere when there is no display; a player would get an
    // invisible game. Those count as no display unless asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        whyNot = "no display (SDL found only its " + driver + " video driver)";
        return nullptr;
    }
    // Smooth edges where the display offers multisampling; plain pixels where it does not.
    for (const int samples : {4, 0}) {
        // SDL reads these attributes when it creates the window and context, so they are set again
        // before each try.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                      size.height, flags);
        if (!w->window_) {
            whyNot = std::string("cannot open a window: ") + SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) break;
        whyNot = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        // The window was made for the multisampled format, so the next try needs a new one.
        // Clearing the pointer keeps the destructor from destroying it twice.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) return nullptr;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->imguiUp_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside wherever the game was started
    io.LogFilename = nullptr;
    if (std::filesystem::exists(kDejaVuSans)) {
        w->font_ = io.Fonts->AddFontFromFileTTF(kDejaVuSans, kFontBuildPixels);
        if (w->font_) w->fontPixels_ = kFontBuildPixels;
    }
    // Also reached when the font file exists but cannot be loaded. fontPixels_ records the size
    // really built, 48 or 26.
    if (!w->font_) {
        ImFontConfig config;
        config.SizePixels = 26;
        w->font_ = io.Fonts->AddFontDefault(&config);
        w->fontPixels_ = config.SizePixels;
    }
    w->imguiSdlUp_ = ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
    w->imguiGlUp_ = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!w->imguiSdlUp_ || !w->imguiGlUp_) {
        whyNot = "the UI layer could not start on this OpenGL context";
        return nullptr;
    }
    return w;
}

// Takes things down in reverse: the UI backends need the ImGui and OpenGL contexts, and the OpenGL
// context needs its window.
GlWindow::~GlWindow() {
    if (imguiGlUp_) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdlUp_) ImGui_ImplSDL2_Shutdown();
    if (imguiUp_) ImGui::DestroyContext();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize GlWindow::windowSize() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// Pixels, which on a high-DPI display can outnumber the window's units: a 1280 by 720 window at
// scale 2 draws 2560 by 1440.
PixelSize GlWindow::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

// The backends go first because ImGui::NewFrame uses the display size and time they set.
void GlWindow::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void GlWindow::endFrame() {
    ImGui::Render();
    const PixelSize d = drawableSize();
    glViewport(0, 0, d.width, d.height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace br::app::window
