#include "frontend/gl_window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "render/pass_times.h"
#include "render/sign_text_texture.h"
#include "frontend/ui_font.h"

namespace br::app::window {

namespace {
// The signs of the 3D view bake their words in the same font.
constexpr const char* kDejaVuSans = render::kUiFontFile;
// Built large and scaled down, so big captions stay sharp.
constexpr float kFontBuildPixels = 48;

// Mesa's software rasteriser starts a thread per online processor, not per processor the game may
// run on: pinned to two of fifteen, fifteen threads share two cores and the frame waits on the
// slowest. Told the number it may use, unless the player has set it.
void fitSoftwareRasteriserThreads() {
    cpu_set_t allowed;
    if (std::getenv("LP_NUM_THREADS") || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int cores = CPU_COUNT(&allowed);
    if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
}

// A rasteriser on the CPU pays for every sample: 4x multisampling there doubles the frame (the
// clear, every fragment's depth and colour, the resolve at each swap), so it draws plain pixels.
bool drawsOnTheCpu() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string_view name(renderer);
    for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(software) != std::string_view::npos) return true;
    return false;
}
}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const std::string& title, PixelSize size, std::string& whyNot) {
    std::unique_ptr<GlWindow> w(new GlWindow);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    w->videoUp_ = true;
    fitSoftwareRasteriserThreads();
    // SDL falls back on drivers that draw nowhere when there is no display; a player would get an
    // invisible game. Those count as no display unless asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        whyNot = "no display (SDL found only its " + driver + " video driver)";
        return nullptr;
    }
    // Smooth edges where the display offers multisampling and draws on a GPU; plain pixels where it
    // does not. The plain window comes first: a software rasteriser keeps it, so the slowest start
    // makes one window and context, not two; a GPU's multisampled one replaces it if it opens.
    auto openWith = [&](int samples, SDL_Window*& window, SDL_GLContext& context) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                  size.height, flags);
        if (!window) {
            whyNot = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (context) return true;
        whyNot = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    };
    if (!openWith(0, w->window_, w->context_)) return nullptr;
    if (!drawsOnTheCpu()) {
        SDL_Window* smooth = nullptr;
        SDL_GLContext smoothContext = nullptr;
        if (openWith(4, smooth, smoothContext)) {
            SDL_GL_DeleteContext(w->context_);
            SDL_DestroyWindow(w->window_);
            w->window_ = smooth;
            w->context_ = smoothContext;
        }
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
        const ImFontConfig config = uiFontConfig();
        w->font_ = io.Fonts->AddFontFromFileTTF(kDejaVuSans, kFontBuildPixels, &config);
        if (w->font_) w->fontPixels_ = kFontBuildPixels;
    }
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

PixelSize GlWindow::drawableSize() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void GlWindow::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    // Once the font atlas is in its texture, ImGui reads its pixels no more; they stayed resident
    // beside it, about 3 MB at 1280x720 and 7 MB at 1920x1080, where the font is built larger.
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.TexPixelsAlpha8 || atlas.TexPixelsRGBA32) atlas.ClearTexData();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void GlWindow::endFrame() {
    render::PassTimes& times = render::PassTimes::instance();
    times.mark("ui and the rest");
    ImGui::Render();
    const PixelSize d = drawableSize();
    glViewport(0, 0, d.width, d.height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    times.mark("ui draw");
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
    render::PassTimes::instance().mark("swap");
}

}  // namespace br::app::window
