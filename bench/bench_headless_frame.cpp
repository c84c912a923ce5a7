// A headless frame of the shipped gameplay scene, autopilot included, as `busroute --headless`
// plays it, with 100 or 10,000 extra coins in the level being driven. Target: the 10,000-coin frame
// costs at most 1.2 times the 100-coin one, so a frame's cost follows what moves, not what exists.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/autopilot.h"
#include "app/game_classes.h"
#include "app/game_session.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Frames the autopilot needs to press through the start, showroom and instruction screens.
constexpr int kFramesIntoPlay = 600;

nlohmann::json& childNamed(nlohmann::json& object, const std::string& name) {
    for (auto& c : object["children"])
        if (c.value("name", "") == name) return c;
    throw std::runtime_error("the gameplay scene has no object named " + name);
}

// A copy of the shipped content whose first level holds `extra` more coins, placed off the road
// in rows so that nothing drives through them.
class ContentWithCoins {
public:
    explicit ContentWithCoins(int extra) {
        const fs::path& folder = dir_.path();
        fs::copy(fs::path(BR_SOURCE_DIR) / "content", folder / "content", fs::copy_options::recursive);
        const fs::path scene = folder / "content/scenes/gameplay.scene.json";
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
        nlohmann::json* levels = nullptr;
        for (auto& o : doc["objects"])
            if (o.value("name", "") == "Levels") levels = &o;
        if (!levels) throw std::runtime_error("the gameplay scene has no Levels");
        auto& coins = childNamed(childNamed(*levels, "Level1"), "Coins")["children"];
        for (int i = 0; i < extra; ++i)
            coins.push_back({{"template", "Coin"},
                             {"name", "Extra" + std::to_string(i)},
                             {"position", {200 + 2 * (i % 100), 0.5, 2 * (i / 100)}}});
        std::ofstream(scene) << doc.dump(1);
        fs::create_directories(folder / "data");
    }
    const fs::path& root() const { return dir_.path(); }

private:
    br::test::TempDir dir_;
};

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
    for (int i = 0; i < kFramesIntoPlay; ++i) {
        autopilot.act();
        world.step();
    }
    // A level completed in the window loads the gameplay scene again, coins and all; counted apart,
    // since such a frame costs what the scene holds.
    auto levels = [&] { return world.findObject("Levels")->ref(); };
    br::ObjectRef loaded = levels();
    long long sceneLoads = 0;
    for (auto _ : state) {
        autopilot.act();
        world.step();
        if (!loaded) {
            ++sceneLoads;
            loaded = levels();
        }
    }
    // The frames measured were frames of play: a vehicle drives among the coins.
    auto* vehicle = world.activeComponentsOf<br::VehicleController>().front();
    if (!vehicle || vehicle->speed() <= 0) state.SkipWithError("the autopilot is not driving");
    long long colliders = 0;
    for (auto* c : world.activeComponentsOf<br::BoxCollider>()) colliders += c != nullptr;
    state.counters["extra_coins"] = static_cast<double>(state.range(0));
    state.counters["active_colliders"] = static_cast<double>(colliders);
    state.counters["scene_loads"] = static_cast<double>(sceneLoads);
}

}  // namespace

// A fixed number of frames, so both sizes play the same stretch of the level.
BENCHMARK(BM_HeadlessGameplayFrame)->Arg(100)->Arg(10'000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
