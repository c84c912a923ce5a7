// A headless frame of play in the shipped gameplay scene, autopilot included, as `busroute --headless`
// plays it, with 100 or 10,000 extra coins in every level. Target: the 10,000-coin frame costs at
// most 1.2 times the 100-coin one, so a frame's cost follows what moves, not what exists. Only frames
// of play are timed: the screens before a level, the scene loads between levels (which cost what
// the scene holds, `bench_scene_load`) and each level's first frame of play are run untimed between
// them. Of those, the slowest first frame of play is reported (target: the 10,000-coin one at most
// 15 times the 100-coin one), and the slowest frame just before one, which switches the level on
// and brings its coins into the physics world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/drive/autopilot.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content whose every level holds `extra` more coins, placed off the road
// in rows so that nothing drives through them.
class ContentWithCoins {
public:
    explicit ContentWithCoins(int extra) {
        const fs::path& folder = dir_.path();
        fs::copy(fs::path(BR_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
        // Each level is a file of its own that the gameplay scene includes; each holds one level.
        int levels = 0;
        for (const auto& entry : fs::directory_iterator(folder / "content/levels")) {
            const fs::path file = entry.path();
            if (file.filename().string().rfind("level", 0) != 0 || !file.string().ends_with(".scene.json")) continue;
            nlohmann::json doc = nlohmann::json::parse(std::ifstream(file));
            for (auto& level : doc["objects"]) {
                auto& children = level["children"];
                for (int i = 0; i < extra; ++i)
                    children.push_back({{"template", "Coin"},
                                        {"name", "Extra" + std::to_string(i)},
                                        {"position", {200 + 2 * (i % 100), 0.5, 2 * (i / 100)}}});
                ++levels;
            }
            std::ofstream(file) << doc.dump(1);
        }
        if (levels == 0) throw std::runtime_error("content/levels holds no level files");
        fs::create_directories(folder / "data");
    }
    const fs::path& root() const { return dir_.path(); }

private:
    br::test::TempDir dir_;
};

// A level being driven: shown, neither completed nor failed, the vehicle under the player's control.
// The level being driven: shown, neither completed nor failed, the vehicle under the player's
// control; else none.
br::ObjectRef levelInPlay(br::engine::World& world) {
    const br::GameManager* gm = br::GameManager::instance.get();
    if (!gm || gm->levelComplete || gm->levelFailed) return {};
    if (gm->LevelNumber < 0 || gm->LevelNumber >= static_cast<int>(gm->levels.size())) return {};
    const br::LevelProperties* level = gm->levels[gm->LevelNumber].get();
    if (!level || !level->gameObject().activeInHierarchy()) return {};
    const auto* vehicle = world.activeComponentsOf<br::VehicleController>().front();
    return vehicle && vehicle->canControl() ? level->gameObject().ref() : br::ObjectRef{};
}

// The main thread's own time, so frames of a loaded machine are not charged for its other work.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HeadlessGameplayFrame(benchmark::State& state) {
    br::app::registerGameClasses();
    br::app::resetProcessState();
    ContentWithCoins content(static_cast<int>(state.range(0)));
    br::app::SessionConfig config;
    config.contentDir = content.root() / "content";
    config.dataDir = content.root() / "data";
    br::app::GameSession session(config);
    br::engine::World& world = session.world();
    if (!session.scenesReadable() || !world.loadSceneNow(1)) {
        state.SkipWithError("the gameplay scene was refused");
        return;
    }
    br::app::Autopilot autopilot(world);
    auto frame = [&] {
        autopilot.act();
        world.step();
    };
    // A scene load frees the game manager of the scene before it, so its handle reads absent after one.
    br::Ref<br::GameManager> gameManager = br::GameManager::instance;
    long long sceneLoads = 0;
    long long untimed = 0;
    double fastestKmh = 0;
    // A level's first frame of play, and the frame before it that switches the level on (its
    // objects enabled, its colliders into the physics world), cost what the level holds, as its
    // scene's load does: they are timed apart.
    br::ObjectRef started;
    double slowestStart = 0, slowestBefore = 0, previousUntimed = 0;
    std::vector<double> frameTimes;
    for (auto _ : state) {
        // Frames until play resumes (screens, a scene load, a level's start, boarding) are not
        // what is measured.
        for (long long waited = 0;; ++waited) {
            const br::ObjectRef level = levelInPlay(world);
            if (level && level == started) break;
            if (waited > 60 * 300) {
                state.SkipWithError("the autopilot never got back into play");
                return;
            }
            const double start = threadSeconds();
            frame();
            const double took = threadSeconds() - start;
            if (level) {
                slowestStart = std::max(slowestStart, took);
                // The frame before it switched the level on and prepared it: where its cost went.
                slowestBefore = std::max(slowestBefore, previousUntimed);
                started = level;
            }
            // A frame that loaded a scene is the scene's cost (`bench_scene_load`), not a level's.
            previousUntimed = gameManager.get() ? took : 0;
            ++untimed;
            if (!gameManager.get()) {
                gameManager = br::GameManager::instance;
                ++sceneLoads;
            }
        }
        const double start = threadSeconds();
        frame();
        frameTimes.push_back(threadSeconds() - start);
        state.SetIterationTime(frameTimes.back());
        if (auto* vehicle = world.activeComponentsOf<br::VehicleController>().front())
            fastestKmh = std::max<double>(fastestKmh, vehicle->speed());
    }
    // The frames measured were frames of play: a vehicle drove among the coins.
    if (fastestKmh <= 0) state.SkipWithError("the autopilot is not driving");
    long long colliders = 0;
    for (auto* c : world.activeComponentsOf<br::BoxCollider>()) colliders += c != nullptr;
    state.counters["extra_coins_per_level"] = static_cast<double>(state.range(0));
    state.counters["active_colliders"] = static_cast<double>(colliders);
    state.counters["scene_loads_untimed"] = static_cast<double>(sceneLoads);
    state.counters["frames_untimed"] = static_cast<double>(untimed);
    state.counters["slowest_level_start_ms"] = slowestStart * 1e3;
    state.counters["slowest_frame_before_start_ms"] = slowestBefore * 1e3;
    // Beside the mean, the frame of play without events (a coin stored, a checkpoint passed).
    std::sort(frameTimes.begin(), frameTimes.end());
    state.counters["median_frame_us"] = frameTimes.empty() ? 0 : frameTimes[frameTimes.size() / 2] * 1e6;
    // And the frames of play that cost the most (a level completed, a coin stored), which the mean carries.
    state.counters["slowest_frame_us"] = frameTimes.empty() ? 0 : frameTimes.back() * 1e6;
    double slowestTen = 0;
    for (std::size_t i = frameTimes.size() >= 10 ? frameTimes.size() - 10 : 0; i < frameTimes.size(); ++i)
        slowestTen += frameTimes[i];
    state.counters["slowest_ten_frames_ms"] = slowestTen * 1e3;
}

}  // namespace

// A fixed number of frames of play, so both sizes play the same stretch of the levels.
BENCHMARK(BM_HeadlessGameplayFrame)
    ->Arg(100)
    ->Arg(10'000)
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
