// The renderer's snapshot of a world of 10,000 coins (each a mesh renderer over a trigger), with and
// without a Spin on every coin: what drawing them turning costs a frame beyond drawing them still.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "render/render_snapshot.h"
#include "engine/builtin_components.h"
#include "engine/mesh_renderer.h"
#include "engine/spin.h"
#include "engine/world.h"

namespace {

using namespace br;

void BM_SnapshotOfCoins(benchmark::State& state) {
    const int coins = static_cast<int>(state.range(0));
    const bool spinning = state.range(1) != 0;
    RecordingLog log;
    engine::World world{Services{.log = &log}};
    std::vector<engine::SceneObject*> roots;
    for (int i = 0; i < coins; ++i) {
        engine::SceneObject& coin = world.createObject("Coin" + std::to_string(i));
        coin.transform().setPosition({2.0f * static_cast<float>(i % 100), 0.5f, 2.0f * static_cast<float>(i / 100)});
        auto& mesh = world.addComponent<engine::MeshRenderer>(coin);
        mesh.mesh = "cylinder";
        world.addComponent<engine::BoxColliderComponent>(coin).setTrigger(true);
        if (spinning) world.addComponent<engine::Spin>(coin);
        roots.push_back(&coin);
    }
    world.awaken(roots);
    world.step();
    app::render::RenderSnapshot snap;  // kept from frame to frame, as the renderer keeps it
    for (auto _ : state) {
        app::render::snapshotForRender(world, snap);
        benchmark::DoNotOptimize(snap.items.data());
    }
    state.counters["coins"] = coins;
}

BENCHMARK(BM_SnapshotOfCoins)
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->ArgNames({"coins", "spin"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
