// Cost per component of the per-frame step, with 1,000 to 100,000 components in one scene, and of
// switching a subtree of them off and on (the runtime's bookkeeping per component).
#include <benchmark/benchmark.h>

#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

class Ticker final : public br::Component {
public:
    BR_COMPONENT_TYPE("Ticker")
    void Update() override { ++ticks; }
    long long ticks = 0;
};

// A component with no per-frame step costs nothing per frame.
class Idle final : public br::Component {
public:
    BR_COMPONENT_TYPE("Idle")
};

void BM_PerFrameStep(benchmark::State& state) {
    br::RecordingLog log;
    br::Services services;
    services.log = &log;
    br::engine::World world(services);
    const auto count = state.range(0);
    std::vector<br::engine::SceneObject*> roots;
    // 100 components per object, as a scene of many small objects with a few components each would
    // have in total.
    for (long long made = 0; made < count;) {
        auto& object = world.createObject("Object" + std::to_string(made));
        for (int i = 0; i < 100 && made < count; ++i, ++made) world.addComponent<Ticker>(object);
        world.addComponent<Idle>(object);
        roots.push_back(&object);
    }
    world.awaken(roots);
    world.step();  // first-frame steps
    for (auto _ : state) world.step();
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per component step, shown in ns.
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * count),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Deactivating and reactivating a root of 100 objects with 10 components each, then a frame: the
// disabling and enabling steps, the step lists and the per-component bookkeeping. The frame
// compacts the step lists, as every frame does.
void BM_ToggleSubtree(benchmark::State& state) {
    br::RecordingLog log;
    br::Services services;
    services.log = &log;
    br::engine::World world(services);
    auto& root = world.createObject("Root");
    for (int o = 0; o < 100; ++o) {
        auto& object = world.createObject("Object" + std::to_string(o), &root);
        for (int i = 0; i < 10; ++i) world.addComponent<Ticker>(object);
    }
    world.awaken({&root});
    world.step();
    for (auto _ : state) {
        root.SetActive(false);
        root.SetActive(true);
        world.step();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    // Every benchmark of this file reports the same counters: the CSV and JSON reporters give each
    // counter a column, and refuse a run that lacks one.
    state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations() * 1000),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ToggleSubtree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerFrameStep)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
