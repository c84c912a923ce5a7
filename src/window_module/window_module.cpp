// The entry points of the window module: the executable finds them by name after loading it
// (app/window_module_loader.h) and reaches the window front end only through them.
#include "window_api/window_module.h"

#include <type_traits>

#include "frontend/desktop_devices.h"
#include "frontend/gl_window.h"
#include "frontend/message_box.h"
#include "frontend/replay_window.h"
#include "frontend/scene_picture.h"
#include "frontend/window_runner.h"

namespace br::app::window {

namespace {

PixelSize pixels(WindowSize size) { return {size.width, size.height}; }

// Keeps one ScenePicture for its whole life, so successive pictures go through the same object.
class Pictures final : public ScenePictures {
public:
    bool take(GameSession& session, const std::filesystem::path& file, WindowSize size, std::string& error) override {
        return pictures_.take(session, file, pixels(size), error);
    }

private:
    ScenePicture pictures_;
};

class FrontEndModule final : public WindowModule {
public:
    std::optional<int> play(const std::string& title, WindowSize size, const WindowRun& run,
                            std::string& whyNot) override {
        auto window = GlWindow::open(title, pixels(size), whyNot);
        // An empty result means no window opened, which the caller can tell from any exit code, 0
        // included; open was handed whyNot for the reason.
        if (!window) return std::nullopt;
        WindowOptions options;
        // Assigning through the base copies the whole GameStart part, so a field added there needs
        // no change here. The window's own fields are copied one by one below.
        static_cast<GameStart&>(options) = run;
        options.frames = run.frames;
        options.screenshot = run.screenshot;
        options.autopilot = run.autopilot;
        // Only a size given for this run is passed on; the size the window was opened with is not.
        if (run.size) options.size = pixels(*run.size);
        return runWindowed(*window, options);
    }
    std::optional<int> watchReplay(const std::string& title, const replay::Replay& replay,
                                   const replay::PlayOptions& options, int speed, bool closeAtEnd, std::ostream& out,
                                   std::string& whyNot) override {
        auto window = GlWindow::open(title, kDefaultWindowSize, whyNot);
        if (!window) return std::nullopt;
        WatchOptions watch;
        watch.speed = speed;
        watch.closeAtEnd = closeAtEnd;
        // The qualifier is needed: inside the class the plain name finds this member, which hides
        // the namespace's function.
        return window::watchReplay(*window, replay, options, watch, out);
    }
    std::unique_ptr<ScenePictures> scenePictures() override { return std::make_unique<Pictures>(); }
    // Without the qualifier this would call itself without end, as the arguments fit the member
    // too.
    void showErrorBox(const std::string& title, const std::string& text) override { window::showErrorBox(title, text); }
    RealDevices& devices() override { return desktopDevices(); }
};

}  // namespace

}  // namespace br::app::window

extern "C" {

// Default visibility on purpose: these two are what the executable looks up by name.
__attribute__((visibility("default"))) const char* busroute_window_module_build() { return BR_WINDOW_MODULE_BUILD; }

__attribute__((visibility("default"))) br::app::window::WindowModule* busroute_window_module() {
    // Built on the first call and shared by every later one. The caller gets a borrowed pointer,
    // and the interface's protected destructor keeps it from deleting the module.
    static br::app::window::FrontEndModule module;
    return &module;
}
}

// Names with C linkage carry no parameter or return types, so a lookup by name cannot notice a
// changed signature. These checks stop the build instead.
static_assert(std::is_same_v<decltype(&busroute_window_module_build), br::app::window::WindowModuleBuild>);
static_assert(std::is_same_v<decltype(&busroute_window_module), br::app::window::WindowModuleEntry>);
