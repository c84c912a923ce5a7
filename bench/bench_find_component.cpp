// Finding a component by class in a 10,000-object scene: one that sits on the last object (asked
// for by its interface, as game code asks for the follow camera), and a class the scene lacks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

using br::engine::SceneObject;
using br::engine::World;

class Scenery final : public br::Component {
public:
    BR_COMPONENT_TYPE("Scenery")
};

class NeverPlaced final : public br::Component {
public:
    BR_COMPONENT_TYPE("NeverPlaced")
};

// 100 roots of 99 children, each object with a component of its own; the last child of the last
// root carries a follow camera.
void build(World& world) {
    std::vector<SceneObject*> roots;
    for (int r = 0; r < 100; ++r) {
        SceneObject& root = world.createObject("Root" + std::to_string(r));
        world.addComponent<Scenery>(root);
        roots.push_back(&root);
        for (int i = 0; i < 99; ++i) world.addComponent<Scenery>(world.createObject("Item" + std::to_string(i), &root));
    }
    world.addComponent<br::engine::ChaseCamera>(*roots.back()->children().back());
    world.awaken(roots);
}

void BM_FindObjectOfTypeOnLastObject(benchmark::State& state) {
    br::RecordingLog log;
    World world(br::Services{.log = &log});
    build(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.FindObjectOfType<br::FollowCamera>());
    if (!world.FindObjectOfType<br::FollowCamera>()) state.SkipWithError("the camera was not found");
}

void BM_FindObjectOfTypeMissing(benchmark::State& state) {
    br::RecordingLog log;
    World world(br::Services{.log = &log});
    build(world);
    for (auto _ : state) benchmark::DoNotOptimize(world.FindObjectOfType<NeverPlaced>());
}

}  // namespace

BENCHMARK(BM_FindObjectOfTypeOnLastObject);
BENCHMARK(BM_FindObjectOfTypeMissing);
