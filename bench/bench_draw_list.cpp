// The 3D view's draw list built from a snapshot holding 10,000 coins (one mesh and material, laid in
// rows 2 m apart), a few hundred boxes of other kinds and the ground, seen from a chase camera at
// the rows' corner so that some are culled and the rest batched. Target: at most 1 ms a frame.
// With `far` the camera stands 400 m back, as the window's frame-time script sees its coins, and
// the draw list is given the window's height, so the coins become points.
#include <benchmark/benchmark.h>

#include "render/draw_list.h"
#include "render/mesh_data.h"

namespace {

using namespace br;
using namespace br::app::render;

RenderSnapshot coinField(int coins, bool far) {
    RenderSnapshot s;
    for (int p = 0; p < kPrimitiveMeshCount; ++p) s.meshes.push_back({static_cast<engine::PrimitiveMesh>(p), {}});
    const int coin = s.materialIndex({{1.0f, 0.85f, 0.2f, 1}, {0.3f, 0.25f, 0, 1}, {}});
    const int grey = s.materialIndex({{0.6f, 0.6f, 0.6f, 1}, {0, 0, 0, 1}, {}});
    const int gate = s.materialIndex({{0.15f, 0.85f, 0.3f, 0.45f}, {0, 0, 0, 1}, {}});
    const Quat upright = Quat::fromEulerDegrees({0, 0, 90});
    for (int i = 0; i < coins; ++i) {
        const Vec3 at{200.0f + 2.0f * static_cast<float>(i % 100), 0.5f, 2.0f * static_cast<float>(i / 100)};
        s.items.push_back({meshIndexOf(engine::PrimitiveMesh::Cylinder),
                           coin,
                           app::render::modelFromPose(at, upright, {1, 0.1f, 1}),
                           at,
                           1,
                           {}});
    }
    for (int i = 0; i < 300; ++i) {
        const Vec3 at{10.0f * static_cast<float>(i % 30), 2, 10.0f * static_cast<float>(i / 30)};
        s.items.push_back({meshIndexOf(engine::PrimitiveMesh::Box),
                           i % 10 == 0 ? gate : grey,
                           app::render::modelFromPose(at, {}, {4, 4, 4}),
                           at,
                           4,
                           {}});
    }
    s.items.push_back({meshIndexOf(engine::PrimitiveMesh::Plane),
                       grey,
                       app::render::modelFromPose({}, {}, {3000, 1, 3000}),
                       {},
                       3000,
                       {}});
    const Vec3 eye{190, 6, far ? -400.0f : -12.0f};
    s.view = {eye, app::render::lookRotation(Vec3{250, 0, 60} - eye), true};
    return s;
}

void BM_DrawListFromSnapshot(benchmark::State& state) {
    const bool far = state.range(1) != 0;
    const RenderSnapshot scene = coinField(static_cast<int>(state.range(0)), far);
    std::vector<float> radius;
    std::vector<MeshBox> boxes;
    for (int p = 0; p < kPrimitiveMeshCount; ++p) {
        const MeshData mesh = primitiveMesh(static_cast<engine::PrimitiveMesh>(p));
        radius.push_back(mesh.radius());
        boxes.push_back(mesh.box());
    }
    DrawList list;
    for (auto _ : state) {
        buildDrawList(scene, radius, 16.0f / 9.0f, 2048, list, std::nullopt,
                      far ? CoarseModels{720, &boxes} : CoarseModels{});
        benchmark::DoNotOptimize(list.instances.data());
    }
    size_t drawn = 0;
    for (const auto& b : list.opaque) drawn += b.count;
    size_t points = 0;
    for (const auto& b : list.points) points += b.count;
    state.counters["items"] = static_cast<double>(scene.items.size());
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["points"] = static_cast<double>(points);
    state.counters["batches"] = static_cast<double>(list.opaque.size() + list.translucent.size());
}

BENCHMARK(BM_DrawListFromSnapshot)
    ->Args({100, 0})
    ->Args({10'000, 0})
    ->Args({10'000, 1})
    ->ArgNames({"coins", "far"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
