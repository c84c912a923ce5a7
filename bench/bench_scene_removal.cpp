// Removing many root objects: a world closing with them all (last first), a scene refused after
// its roots were built (discarded together), and a scene change removing the old scene's roots
// (first first). Each costs the same per object whatever the count: compare 10,000 with 100,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "engine/world.h"

namespace {

using br::engine::SceneObject;
using br::engine::World;

std::vector<SceneObject*> manyRoots(World& world, int count) {
    std::vector<SceneObject*> roots;
    roots.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) roots.push_back(&world.createObject("Root" + std::to_string(i)));
    return roots;
}

void BM_WorldClosingWithManyRoots(benchmark::State& state) {
    br::RecordingLog log;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(br::Services{.log = &log});
        manyRoots(*world, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DiscardManyRoots(benchmark::State& state) {
    br::RecordingLog log;
    for (auto _ : state) {
        state.PauseTiming();
        World world(br::Services{.log = &log});
        const auto roots = manyRoots(world, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        world.discard(roots);  // the world, empty now, closes within the timing at no cost
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Destroyed first created first, as a scene change removes the old scene's roots.
void BM_DestroyManyRootsOldestFirst(benchmark::State& state) {
    br::RecordingLog log;
    for (auto _ : state) {
        state.PauseTiming();
        World world(br::Services{.log = &log});
        const auto roots = manyRoots(world, static_cast<int>(state.range(0)));
        state.ResumeTiming();
        for (SceneObject* r : roots) world.destroy(*r);
        world.step();  // removed at the end of the frame, in the order they were marked
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_WorldClosingWithManyRoots)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiscardManyRoots)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyManyRootsOldestFirst)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
