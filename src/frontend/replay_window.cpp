/*
 * Plays a recorded run in a window and reports how it went as text and an exit code. Each pass of
 * the loop takes the waiting events, advances the playback by zero or more recorded frames, then
 * draws the world, its UI and a status line. The keys change a small state that both the stepping
 * and the status text read. After the loop the run is finished once, and that result decides what
 * is printed and returned.
 */
#include "frontend/replay_window.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>

#include "frontend/ui_painter.h"
#include "frontend/ui_view.h"
#include "frontend/window_layout.h"
#include "render/scene_renderer.h"

namespace br::app::window {
namespace {

// Speeds as a power of two: -3 is an eighth, 3 eight times.
constexpr int kSlowest = -3, kFastest = 3;

struct Watching {
    bool paused = false;
    int speed = 0;
    bool stop = false;
};

void handle(const SDL_Event& e, Watching& w) {
    if (e.type == SDL_QUIT) w.stop = true;
    // Repeats are dropped so that holding Space does not flip the pause on and off, and a held
    // arrow moves the speed by one step only.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
        case SDLK_ESCAPE: w.stop = true; break;
        case SDLK_SPACE: w.paused = !w.paused; break;
        case SDLK_RIGHT:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
        case SDLK_EQUALS: w.speed = std::min(kFastest, w.speed + 1); break;
        case SDLK_LEFT:
        case SDLK_MINUS:
        case SDLK_KP_MINUS: w.speed = std::max(kSlowest, w.speed - 1); break;
        default: break;
    }
}

std::string speedText(const Watching& w) {
    if (w.paused) return "paused (Space plays on)";
    char text[64];
    if (w.speed >= 0)
        std::snprintf(text, sizeof text, "replay x%d (Left, Right: slower, faster)", 1 << w.speed);
    else
        std::snprintf(text, sizeof text, "replay x1/%d (Left, Right: slower, faster)", 1 << -w.speed);
    return text;
}

}  // namespace

int watchReplay(GlWindow& window, const replay::Replay& recorded, const replay::PlayOptions& options,
                const WatchOptions& watch, std::ostream& out) {
    replay::ReplayRun run(recorded, options);
    GameSession* session = run.session();
    // Without a session or playback nothing is shown, and the code after the loop still reports
    // the result.
    if (session && run.playback()) {
        engine::World& world = session->world();
        render::SceneRenderer renderer(session->config().contentDir, session->log());
        Watching w;
        // The clamp keeps the shifts below within 1 to 8, whatever speed the caller passes.
        w.speed = std::clamp(watch.speed, kSlowest, kFastest);
        long long shownFrames = 0;
        while (!w.stop) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                ImGui_ImplSDL2_ProcessEvent(&e);
                handle(e, w);
            }
            // Faster: several recorded frames to one shown; slower: one recorded frame every few shown.
            int steps = 0;
            // Speed 2 plays 1 << 2 = 4 recorded frames per shown one; speed -2 plays one whenever
            // shownFrames is a multiple of 4, so on 0, 4, 8.
            if (!w.paused && !run.done()) {
                if (w.speed >= 0)
                    steps = 1 << w.speed;
                else
                    steps = shownFrames % (1 << -w.speed) == 0 ? 1 : 0;
            }
            // The run can end partway through a batch, so done() is checked before each step.
            for (int i = 0; i < steps && !run.done(); ++i) run.playback()->stepFrame();
            ++shownFrames;

            const PixelSize size = window.windowSize();
            const float width = static_cast<float>(size.width), height = static_cast<float>(size.height);
            window.fitFontTo(uiScale(width, height));
            window.beginFrame();
            renderer.draw(world, window.drawableSize());
            paintUi(collectUi(world, width, height), *ImGui::GetBackgroundDrawList(), window.font(), {});
            const std::string status = run.done() ? "replay ended (Escape closes)" : speedText(w);
            ImGui::GetForegroundDrawList()->AddText(window.font(), 28.0f * uiScale(width, height), {16, 16},
                                                    IM_COL32(255, 255, 255, 230), status.c_str());
            window.endFrame();
            window.swap();
            // Checked after the swap, so the final state is on screen before the window stops.
            if (run.done() && watch.closeAtEnd) break;
            SDL_Delay(run.done() || w.paused ? 16 : 1);
        }
    }
    // A run stopped early is not compared with the recording, which goes on further; only refusals
    // make it fail.
    if (!run.done()) {
        const replay::PlayResult played = run.finish();
        out << "stopped watching after " << played.frames << " of " << recorded.frameCount() << " frames\n";
        return played.refusals.empty() ? 0 : 1;
    }
    const replay::PlayResult played = run.finish();
    if (played.reachedLevel && played.refusals.empty())
        out << "watched: " << replay::describeOutcome(played.outcome, played.level, played.bus) << '\n';
    const auto differences = replay::differences(recorded, played);
    for (const auto& line : differences) out << "replay differs: " << line << '\n';
    return differences.empty() ? 0 : 1;
}

}  // namespace br::app::window
