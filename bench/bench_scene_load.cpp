// Loading a 10,000-object scene file into a fresh world: reading, checking and building it, and
// the creation and enabling steps. Target: 50 ms or less.
// Reloading the shipped gameplay scene from play, as Retry and Restart do: the frame that destroys
// the old scene, builds and awakens the new one, runs its first steps and its first physics step.
// Target: 20 ms or less.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/null/recording_log.h"
#include "tools/drive/autopilot.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "engine/builtin_components.h"
#include "engine/component_registry.h"
#include "platform/null/kinematic_vehicle.h"
#include "engine/scene_file/scene_file_source.h"
#include "engine/world.h"
#include "progress/game_manager.h"
#include "support/temp_dir.h"

namespace {

// A component with an object reference and a float, as a route's waypoints have.
class Waypoint final : public br::Component {
public:
    BR_COMPONENT_TYPE("Waypoint")
    void describe(br::Describer& d) override {
        d.field("next", next);
        d.field("speed", speed);
    }
    br::ObjectRef next;
    float speed = 0;
};

constexpr int kBlocks = 100;
constexpr int kItemsPerBlock = 99;  // 100 blocks and their 9,900 items: 10,000 objects

// 100 roots, each a vehicle with 99 children. Every child has a collider, a waypoint naming its
// next sibling, and a sound or a label; every tenth child has a camera following its block's
// vehicle.
std::string sceneText() {
    std::string s = "{ \"objects\": [\n";
    for (int b = 0; b < kBlocks; ++b) {
        const std::string block = "Block" + std::to_string(b);
        s += std::string(b ? ",\n" : "") + "{ \"name\": \"" + block + "\", \"position\": [" + std::to_string(b * 10) +
             ", 0, 0], \"components\": [ { \"type\": \"VehicleController\", \"fields\": { \"maxSpeed\": 80 } } ],"
             " \"children\": [\n";
        for (int i = 0; i < kItemsPerBlock; ++i) {
            s += std::string(i ? ",\n" : "") + "  { \"name\": \"Item" + std::to_string(i) + "\", \"position\": [" +
                 std::to_string(i) + ", 0.5, " + std::to_string(i * 2) + "], \"rotation\": [0, " +
                 std::to_string(i % 360) + ", 0], \"layer\": " + std::to_string(i % 32) + ", \"components\": [";
            s += " { \"type\": \"BoxCollider\", \"fields\": { \"center\": [0, 0.5, 0], \"size\": [1, 1, 1],"
                 " \"isTrigger\": true } },";
            s += " { \"type\": \"Waypoint\", \"fields\": { \"next\": \"../Item" +
                 std::to_string((i + 1) % kItemsPerBlock) + "\", \"speed\": 12.5 } },";
            if (i % 2)
                s += " { \"type\": \"AudioSource\", \"fields\": { \"clip\": \"coin\", \"volume\": 0.5 } }";
            else
                s +=
                    " { \"type\": \"Text\", \"fields\": { \"text\": \"Item\", \"color\": [1, 1, 0], \"fontSize\": 18 } }";
            if (i % 10 == 0)
                s += ", { \"type\": \"FollowCamera\", \"fields\": { \"target\": \"" + block +
                     "\", \"distance\": 10, \"height\": 4 } }";
            s += " ] }";
        }
        s += " ] }";
    }
    return s + "\n] }\n";
}

// The content folder: the scene list and the one big scene.
void writeContent(const br::test::TempDir& content) {
    content.write("scenes/big.scene.json", sceneText());
    content.write("scenes.json", R"({ "scenes": [ { "index": 0, "name": "Big", "file": "scenes/big.scene.json" } ] })");
}

void BM_LoadSceneFile10k(benchmark::State& state) {
    br::engine::registerEngineComponents();
    br::engine::ComponentRegistry::global().add<br::null::KinematicVehicle>(br::VehicleController::kTypeName);
    br::engine::ComponentRegistry::global().add<Waypoint>();
    br::test::TempDir content;
    writeContent(content);
    br::engine::SceneFileSource source(content.path());
    br::RecordingLog log;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<br::engine::World>(br::Services{.log = &log});
        world->setSceneSource(&source);
        state.ResumeTiming();
        if (!world->loadSceneNow(0)) {
            state.SkipWithError("the benchmark scene was refused");
            break;
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kBlocks * (1 + kItemsPerBlock);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(content.path() / "scenes/big.scene.json"));
}

constexpr int kGameplayScene = 1;

// Objects and components below `o`, itself included: the target is per object, and the scene
// grows as levels are added.
void countBelow(const br::engine::SceneObject& o, long long& objects, long long& components) {
    ++objects;
    components += static_cast<long long>(o.components().size());
    for (const auto& child : o.children()) countBelow(*child, objects, components);
}

void BM_ReloadGameplayScene(benchmark::State& state) {
    br::app::registerGameClasses();
    br::app::resetProcessState();
    br::test::TempDir data;
    br::app::SessionConfig config;
    // BENCH_CONTENT_DIR times another content folder (an older build's, to set its scene beside).
    const char* contentDir = std::getenv("BENCH_CONTENT_DIR");
    config.contentDir =
        contentDir ? std::filesystem::path(contentDir) : std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    br::app::GameSession session(config);
    br::engine::World& world = session.world();
    if (!session.scenesReadable() || !world.loadSceneNow(kGameplayScene)) {
        state.SkipWithError("the gameplay scene was refused");
        return;
    }
    // Into play, so the scene reloaded is one being played.
    br::app::Autopilot autopilot(world);
    for (int i = 0; i < 600; ++i) {
        autopilot.act();
        world.step();
    }
    long long reloads = 0;
    for (auto _ : state) {
        const br::Ref<br::GameManager> old = br::GameManager::instance;
        world.LoadScene(kGameplayScene);
        world.step();
        state.PauseTiming();
        reloads += old.get() == nullptr;
        world.runFrames(2);
        state.ResumeTiming();
    }
    if (reloads != static_cast<long long>(state.iterations())) state.SkipWithError("a frame loaded no scene");
    long long objects = 0, components = 0;
    for (const auto& root : world.roots()) countBelow(*root, objects, components);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["components"] = static_cast<double>(components);
    // Seconds per object of each reload, shown in microseconds by the figure's own scale.
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(objects) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LoadSceneFile10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadGameplayScene)->Unit(benchmark::kMillisecond);
