// Reading world poses: the leaf of a deep chain, and every object of a 10,000-object scene once
// per fixed step with a few roots moving, as a physics engine syncing its bodies does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

using br::Quat;
using br::Vec3;
using br::engine::SceneObject;
using br::engine::World;

Quat yaw(float degrees) {
    const float half = degrees * 3.14159265f / 360.0f;
    return {0, std::sin(half), 0, std::cos(half)};
}

// A chain `depth` objects deep, each turned and moved from its parent.
SceneObject& chain(World& world, int depth) {
    SceneObject* at = &world.createObject("Link0");
    for (int i = 1; i < depth; ++i) {
        at = &world.createObject("Link" + std::to_string(i), at);
        at->setLocalPosition({0.5f, 0, 1});
        at->setLocalRotation(yaw(3));
    }
    return *at;
}

void BM_DeepLeafPose(benchmark::State& state) {
    br::RecordingLog log;
    World world(br::Services{.log = &log});
    SceneObject& leaf = chain(world, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf.position());
        benchmark::DoNotOptimize(leaf.rotation());
    }
}

// The root moves before every read, so nothing read before can be reused.
void BM_DeepLeafPoseAfterRootMoves(benchmark::State& state) {
    br::RecordingLog log;
    World world(br::Services{.log = &log});
    SceneObject& leaf = chain(world, static_cast<int>(state.range(0)));
    auto& root = *world.roots().front();
    float x = 0;
    for (auto _ : state) {
        root.setLocalPosition({x += 0.01f, 0, 0});
        benchmark::DoNotOptimize(leaf.position());
        benchmark::DoNotOptimize(leaf.rotation());
    }
}

// 100 vehicles, each with 9 parts of 10 pieces (10,000 objects); one vehicle in ten moves per
// step, then every object's pose is read.
void BM_SyncEveryPose(benchmark::State& state) {
    br::RecordingLog log;
    World world(br::Services{.log = &log});
    std::vector<SceneObject*> all, movers;
    for (int v = 0; v < 100; ++v) {
        SceneObject& vehicle = world.createObject("Vehicle" + std::to_string(v));
        vehicle.setLocalPosition({static_cast<float>(v) * 10, 0, 0});
        all.push_back(&vehicle);
        if (v % 10 == 0) movers.push_back(&vehicle);
        for (int p = 0; p < 9; ++p) {
            SceneObject& part = world.createObject("Part" + std::to_string(p), &vehicle);
            part.setLocalPosition({0, 1, static_cast<float>(p)});
            part.setLocalRotation(yaw(10.0f * static_cast<float>(p)));
            all.push_back(&part);
            for (int i = 0; i < 10; ++i) {
                SceneObject& piece = world.createObject("Piece" + std::to_string(i), &part);
                piece.setLocalPosition({0.1f * static_cast<float>(i), 0, 0});
                all.push_back(&piece);
            }
        }
    }
    float z = 0;
    for (auto _ : state) {
        z += 0.1f;
        for (SceneObject* m : movers) m->setLocalPosition({m->localPosition().x, 0, z});
        for (SceneObject* o : all) {
            benchmark::DoNotOptimize(o->position());
            benchmark::DoNotOptimize(o->rotation());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(all.size()));
}

}  // namespace

BENCHMARK(BM_DeepLeafPose)->Arg(8)->Arg(64)->Arg(256);
BENCHMARK(BM_DeepLeafPoseAfterRootMoves)->Arg(8)->Arg(64)->Arg(256);
BENCHMARK(BM_SyncEveryPose)->Unit(benchmark::kMicrosecond);
