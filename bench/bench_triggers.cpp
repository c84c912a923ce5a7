// Cost of the trigger bookkeeping with many overlaps in place: a fixed step in which nothing
// changes, and removing one object that overlaps nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

constexpr int kBodies = 100;
constexpr int kTriggersPerBody = 10;

struct OverlappingScene {
    br::RecordingLog log;
    br::engine::World world{br::Services{.log = &log}};
    std::vector<br::engine::SceneObject*> roots;

    OverlappingScene() {
        for (int b = 0; b < kBodies; ++b) {
            auto& body = world.createObject("Body" + std::to_string(b));
            roots.push_back(&body);
            for (int t = 0; t < kTriggersPerBody; ++t) {
                auto& trigger = world.createObject("Trigger" + std::to_string(t), &body);
                world.beginOverlap(body, trigger);
            }
        }
        world.awaken(roots);
        world.step();
    }
};

// Three fixed steps of 0.02 s fall in this frame; every pair is delivered and stays so.
void BM_FixedStepsWithSteadyOverlaps(benchmark::State& state) {
    OverlappingScene scene;
    for (auto _ : state) scene.world.step(br::engine::kFixedStep * 3);
    state.counters["pairs"] = kBodies * kTriggersPerBody;
}

// A bystander is created and removed at the end of the frame, as a collected coin is.
void BM_RemoveObjectBesideOverlaps(benchmark::State& state) {
    OverlappingScene scene;
    for (auto _ : state) {
        auto& bystander = scene.world.createObject("Bystander");
        scene.world.destroy(bystander);
        scene.world.step(0);
    }
    state.counters["pairs"] = kBodies * kTriggersPerBody;
}

}  // namespace

BENCHMARK(BM_FixedStepsWithSteadyOverlaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveObjectBesideOverlaps)->Unit(benchmark::kMicrosecond);
