// The window front end as the executable sees it. It lives in a shared module of its own, loaded at
// run time only when a window, a sound device or the desktop's notifications are wanted, so a
// headless run maps none of their libraries (SDL, OpenGL, Dear ImGui, the audio servers' and X11's
// and Wayland's client libraries, GLib). The module binds to the executable's own code for the game,
// so both must come from one build: the build stamp below is compared before anything else is used.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "session/game_session.h"
#include "session/game_start.h"
#include "session/real_devices.h"
#include "session/replay/replay_player.h"
#include "window_api/window_sizes.h"

namespace br::app::window {

struct WindowSize {
    int width = kDefaultWindowWidth, height = kDefaultWindowHeight;
};

// A game played in the window: how it starts, as a headless run would, and the window's own choices.
struct WindowRun : GameStart {
    // Run this many frames at a fixed 1/60 s (a repeatable run), then stop; else real frame times.
    std::optional<long long> frames;
    std::optional<std::filesystem::path> screenshot;  // saved after the last frame
    bool autopilot = false;                           // the game plays itself, as a headless run does
    // Given on the command line: kept for this run only, in place of the saved window size.
    std::optional<WindowSize> size;
};

// Pictures of a session between its frames, as the window shows it (the scenario's screenshot step).
class ScenePictures {
public:
    virtual ~ScenePictures() = default;
    // False, with the reason in `error`, when no window opens or the file cannot be written.
    virtual bool take(GameSession& session, const std::filesystem::path& file, WindowSize size, std::string& error) = 0;
};

class WindowModule {
public:
    // Opens the game's window and plays in it, returning the exit code; nothing, with the reason in
    // `whyNot`, when no window opens (no display, no OpenGL 3.3).
    virtual std::optional<int> play(const std::string& title, WindowSize size, const WindowRun& run,
                                    std::string& whyNot) = 0;
    // `busroute replay FILE --window`; `speed` as a power of two, -3 to 3.
    virtual std::optional<int> watchReplay(const std::string& title, const replay::Replay& replay,
                                           const replay::PlayOptions& options, int speed, bool closeAtEnd,
                                           std::ostream& out, std::string& whyNot) = 0;
    virtual std::unique_ptr<ScenePictures> scenePictures() = 0;
    // A modal error box; nothing where no display answers.
    virtual void showErrorBox(const std::string& title, const std::string& text) = 0;
    // Real sound, rumble and desktop notifications.
    virtual RealDevices& devices() = 0;

protected:
    ~WindowModule() = default;
};

// The module's two entry points, looked up by these names: its build stamp (a C string, read before
// any C++ of the module is used) and the module.
using WindowModuleBuild = const char* (*)();
using WindowModuleEntry = WindowModule* (*)();
inline constexpr const char* kWindowModuleBuildSymbol = "busroute_window_module_build";
inline constexpr const char* kWindowModuleEntrySymbol = "busroute_window_module";

}  // namespace br::app::window
