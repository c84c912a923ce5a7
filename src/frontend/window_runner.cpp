#include "frontend/window_runner.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "engine/flicks.h"
#include "frontend/desktop_devices.h"
#include "frontend/frame_composer.h"
#include "frontend/input_router.h"
#include "frontend/screenshot.h"
#include "frontend/ui_view.h"
#include "frontend/window_placement.h"
#include "tools/drive/autopilot.h"

namespace br::app::window {

namespace {

constexpr Uint64 kMaxFramesPerSecond = 120;

// The window's front end wired together: the events to the input router, once the UI layer has
// seen them; the world's draw phase to the frame composer.
class FrontEnd {
public:
    // `pauseOnFocusLoss` is off in a counted run, whose frames must not depend on the desktop; so is
    // `placement` (null), since its picture is compared at the size it asked for.
    FrontEnd(GlWindow& window, GameSession& session, bool pauseOnFocusLoss, WindowPlacement* placement,
             replay::RunRecording& recording)
        : window_(window),
          world_(session.world()),
          composer_(window, world_, session.ads(), shown_, session.config().contentDir, session.log()),
          keys_(placement ? placement->keys() : ownKeys_),
          pads_(session.config().dataDir / "gamecontrollerdb.txt", session.log()),
          router_({.world = world_,
                   .ads = session.ads(),
                   .shown = shown_,
                   .feed = feed_,
                   .pads = pads_,
                   .keys = keys_,
                   .placement = placement,
                   .pause = {.audio = session.audio(),
                             .prefs = session.prefs(),
                             .keys = keys_,
                             .hooks = panelHooks(placement, recording),
                             .pauseOnFocusLoss = pauseOnFocusLoss}}) {
        world_.setDrawHook([this] { composer_.draw(router_, feed_); });
        // The ghost is the player's to race: a counted run (no placement) draws none, so its
        // pictures stay the same whatever best runs the data folder holds.
        recording.showGhost(placement ? placement->ghost() : recording.ghostChosen());
        composer_.setGhostSource(
            [&recording]() -> std::optional<render::GhostDraw> {
                const auto ghost = recording.ghost();
                if (!ghost) return std::nullopt;
                return render::GhostDraw{static_cast<const engine::SceneObject*>(ghost->racing), ghost->pose.position,
                                         ghost->pose.rotation};
            },
            [&recording]() { return recording.checkpointDifference(); });
    }
    ~FrontEnd() { world_.setDrawHook(nullptr); }

    bool paused() const { return router_.pause().paused(); }

    // False once the player has asked to quit.
    bool handleEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            // The UI layer presses a focused item with Space; players reach for Enter too.
            if (paused() && (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) &&
                (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
                SDL_Event space = e;
                space.key.keysym.sym = SDLK_SPACE;
                space.key.keysym.scancode = SDL_SCANCODE_SPACE;
                ImGui_ImplSDL2_ProcessEvent(&space);
            }
            router_.handle(e);
        }
        const PixelSize size = window_.drawableSize();
        feed_.beforeFrame(size.width, size.height);
        return router_.running();
    }

    void followAds() { router_.followAds(); }
    void tellKeys() { router_.tellKeys(); }

    void driveFromKeyboard() {
        int count = 0;
        const Uint8* keys = SDL_GetKeyboardState(&count);
        router_.drive({keys, static_cast<std::size_t>(count)});
    }

private:
    static PausePanelHooks panelHooks(WindowPlacement* placement, replay::RunRecording& recording) {
        PausePanelHooks hooks;
        if (placement) {
            hooks.ghost = [placement] { return placement->ghost(); };
            hooks.setGhost = [placement, &recording](bool on) {
                placement->setGhost(on);
                recording.showGhost(on);
            };
            hooks.keysChanged = [placement] { placement->save(); };
            hooks.fullscreen = [placement] { return placement->fullscreen(); };
            hooks.setFullscreen = [placement](bool on) { placement->setFullscreen(on); };
        }
        return hooks;
    }

    GlWindow& window_;
    engine::World& world_;
    ShownFrame shown_;
    FrameComposer composer_;
    InputFeed feed_{world_, window_.sdl()};
    ControlBindings ownKeys_ = ControlBindings::defaults();  // a counted run's, kept nowhere
    ControlBindings& keys_;
    Gamepads pads_;
    InputRouter router_;
};

}  // namespace

int runWindowed(GlWindow& window, const WindowOptions& options) {
    if (options.screenshot && (!options.frames || *options.frames < 1)) {
        std::fprintf(stderr, "--screenshot needs --frames N with N of 1 or more\n");
        return 2;
    }
    const auto session = startGame(options, &desktopDevices());
    if (!session) return 2;
    engine::World& world = session->world();
    if (options.frames) SDL_GL_SetSwapInterval(0);  // a counted run goes as fast as it can draw

    std::unique_ptr<WindowPlacement> placement;
    std::unique_ptr<FrontEnd> frontEnd;
    replay::RunRecording recording(*session, options.recording);
    try {
        if (!options.frames)
            placement = std::make_unique<WindowPlacement>(window.sdl(), options.dataDir / kWindowSettingsFile,
                                                          session->log(), options.size);
        frontEnd = std::make_unique<FrontEnd>(window, *session, !options.frames, placement.get(), recording);
    } catch (const std::exception& e) {
        session->log().diagnostic(e.what());
        return 2;
    }
    FrontEnd& front = *frontEnd;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool screenshotTaken = false;
    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(world);
    OutcomeReporter outcomes;
    for (long long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        if (!front.handleEvents()) break;
        engine::Flicks frameTime = engine::kDefaultFrame;
        if (!options.frames) {
            // Without vertical sync (a virtual display has none) frames would spin a core; a few
            // milliseconds each are plenty.
            const Uint64 minTicks = ticksPerSecond / kMaxFramesPerSecond;
            if (const Uint64 spent = SDL_GetPerformanceCounter() - last; frame > 0 && spent < minTicks)
                SDL_Delay(static_cast<Uint32>((minTicks - spent) * 1000 / ticksPerSecond));
            const Uint64 now = SDL_GetPerformanceCounter();
            if (frame > 0)
                frameTime =
                    engine::secondsToFlicks(static_cast<double>(now - last) / static_cast<double>(ticksPerSecond));
            last = now;
        }
        front.tellKeys();
        if (!autopilot) {
            // A run that plays itself keeps the headless timing, ads and all.
            front.followAds();
            front.driveFromKeyboard();
        } else if (!front.paused())
            autopilot->act();
        const PixelSize size = window.windowSize();
        window.fitFontTo(uiScale(static_cast<float>(size.width), static_cast<float>(size.height)));
        window.beginFrame();
        // Measured frame times are put on the replay's grid: the world steps by what is recorded.
        frameTime = recording.beforeFrame(frameTime);
        world.step(frameTime);
        session->deliverAdAnswers();
        recording.afterFrame();
        session->deliverDueNotifications();
        if (autopilot) outcomes.look(session->log());
        window.endFrame();
        const bool lastFrame = options.frames && frame + 1 == *options.frames;
        if (lastFrame && options.screenshot) {
            std::string error;
            if (!writeScreenshot(*options.screenshot, window.drawableSize(), error)) {
                session->log().diagnostic(error);
                return 2;
            }
            session->log().diagnostic("screenshot written to " + options.screenshot->string());
            screenshotTaken = true;
        }
        window.swap();
    }
    if (placement) placement->save();
    session->log().diagnostic("window closed after " + std::to_string(world.frameCount()) + " frames (" +
                              std::to_string(world.sinceStart()) + " s of game time)");
    if (options.screenshot && !screenshotTaken) {
        session->log().diagnostic("the window was closed before the last frame; no screenshot taken");
        return 2;
    }
    return 0;
}

}  // namespace br::app::window
