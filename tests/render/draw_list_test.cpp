/*
 * Checks how a scene snapshot becomes batches of instances: what is culled, how items are grouped
 * and ordered, and which batches cast or receive shadows. Each test fills the shared snapshot with
 * items, runs buildDrawList() into the shared list and reads the batches, whose first and count
 * select a range of the list's instances. Mesh indices, radii and, where used, boxes are parallel
 * arrays, so a new mesh needs an entry in each. The camera stands 2 above the origin and looks
 * along +Z, which makes an item's z its depth.
 */
#include "render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/mesh_data.h"

namespace br::app::render::test {
namespace {

constexpr float kAspect = 16.0f / 9.0f;

// A snapshot looking from the origin along +Z, with the primitives' meshes and no items yet.
class DrawListTest : public ::testing::Test {
protected:
    // Meshes and radii are pushed in the same enum order, so one index serves both arrays.
    DrawListTest() {
        for (int p = 0; p < kPrimitiveMeshCount; ++p)
            scene_.meshes.push_back({static_cast<engine::PrimitiveMesh>(p), {}});
        for (int p = 0; p < kPrimitiveMeshCount; ++p)
            radius_.push_back(primitiveMesh(static_cast<engine::PrimitiveMesh>(p)).radius());
        scene_.view = {{0, 2, 0}, {}, true};
    }
    // The scale goes in twice, in the matrix and as a plain number. The number multiplies the
    // mesh's radius to bound the item, so the two must agree.
    void add(engine::PrimitiveMesh mesh, int material, Vec3 at, float size = 1) {
        scene_.items.push_back({meshIndexOf(mesh), material, modelFromPose(at, {}, {size, size, size}), at, size, {}});
    }
    // A stretched item is bounded by its largest scale. The absolute values matter for mirrored
    // items: a size of {-1, 1, 1} must give 1.
    void addStretched(engine::PrimitiveMesh mesh, int material, Vec3 at, Vec3 size) {
        scene_.items.push_back({meshIndexOf(mesh),
                                material,
                                modelFromPose(at, {}, size),
                                at,
                                std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)}),
                                {}});
    }
    // The returned reference is to the shared list, which the next build overwrites. A test that
    // needs an earlier result must copy it first.
    const DrawList& build() {
        buildDrawList(scene_, radius_, kAspect, 1024, list_);
        return list_;
    }
    // The positions of a batch's instances, from their model matrices.
    std::vector<Vec3> positions(const Batch& b) const {
        std::vector<Vec3> out;
        // Elements 12 to 14 hold the translation of a column-major matrix. The instances are read
        // from the shared list, so the batch must come from its latest build.
        for (std::uint32_t i = b.first; i < b.first + b.count; ++i)
            out.push_back({list_.instances[i].model[12], list_.instances[i].model[13], list_.instances[i].model[14]});
        return out;
    }
    RenderSnapshot scene_;
    std::vector<float> radius_;
    DrawList list_;
};

TEST_F(DrawListTest, ManyCopiesOfOneMeshAndMaterialAreOneBatchAndEachKindItsOwn) {
    const int gold = scene_.materialIndex({{1, 0.8f, 0.1f, 1}, {}, {}});
    const int grey = scene_.materialIndex({{0.5f, 0.5f, 0.5f, 1}, {}, {}});
    EXPECT_EQ(scene_.materialIndex({{1, 0.8f, 0.1f, 1}, {}, {}}), gold) << "an equal material is the same one";
    // The fifty copies form a grid, x from -5 to 4 and z from 20 to 24, that lies wholly in view,
    // so none is lost to culling.
    for (int i = 0; i < 50; ++i)
        add(engine::PrimitiveMesh::Cylinder, gold,
            {static_cast<float>(i % 10) - 5, 0, 20.0f + static_cast<float>(i / 10)});
    add(engine::PrimitiveMesh::Box, grey, {0, 0, 15});
    add(engine::PrimitiveMesh::Cylinder, grey, {1, 0, 15});
    add(engine::PrimitiveMesh::Box, grey, {-1, 0, 16});
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 3u);
    std::uint32_t coins = 0, boxes = 0, greyCylinders = 0;
    // Batches are found by mesh and material, not by place, because their order is not the subject
    // here.
    for (const Batch& b : list.opaque) {
        if (b.mesh == meshIndexOf(engine::PrimitiveMesh::Cylinder) && b.material == gold) coins = b.count;
        if (b.mesh == meshIndexOf(engine::PrimitiveMesh::Box) && b.material == grey) {
            boxes = b.count;
            for (const Vec3 p : positions(b)) EXPECT_TRUE(p.z == 15 || p.z == 16) << "a box batch holds only boxes";
        }
        if (b.mesh == meshIndexOf(engine::PrimitiveMesh::Cylinder) && b.material == grey) greyCylinders = b.count;
    }
    EXPECT_EQ(coins, 50u);
    EXPECT_EQ(boxes, 2u);
    EXPECT_EQ(greyCylinders, 1u);
    EXPECT_TRUE(list.translucent.empty());
}

TEST_F(DrawListTest, WhatTheCameraCannotSeeIsNotDrawn) {
    struct Case {
        const char* what;
        Vec3 at;
        float size;
        bool drawn;
    };
    // With a vertical view of 60 degrees the half width at 30 m is 30 * tan(30°) * 16 / 9, about
    // 31 m. A box centred at x = 40 is thus off screen, but with size 40 its side reaches in to x
    // = 20. In the same way a size of 200 at 1100 brings the near face back to 1000, and a size of
    // 2 at -0.5 puts the front face at +0.5.
    const Case cases[] = {
        {"ahead", {0, 0, 30}, 1, true},
        {"behind", {0, 0, -30}, 1, false},
        {"far to the right", {200, 0, 30}, 1, false},
        {"centred off screen but big enough to reach in", {40, 0, 30}, 40, true},
        {"beyond the far plane", {0, 0, 3100}, 1, false},
        {"wholly past where the haze is whole", {0, 0, 1100}, 1, false},
        {"past it, but reaching back into the thinner haze", {0, 0, 1100}, 200, true},
        {"just behind, reaching past the camera", {0, 2, -0.5f}, 2, true},
    };
    for (const Case& c : cases) {
        // The items are cleared for each case, so an empty opaque list can only mean that this one
        // item was culled.
        scene_.items.clear();
        add(engine::PrimitiveMesh::Box, scene_.materialIndex({}), c.at, c.size);
        const DrawList& list = build();
        EXPECT_EQ(!list.opaque.empty(), c.drawn) << c.what;
    }
}

TEST_F(DrawListTest, TranslucentItemsComeAfterFarthestFirstWithNeighboursMerged) {
    const int glass = scene_.materialIndex({{0.2f, 0.9f, 0.3f, 0.45f}, {}, {}});
    const int solid = scene_.materialIndex({{0.5f, 0.5f, 0.5f, 1}, {}, {}});
    // The items go in out of depth order, with the sphere between boxes, so that neither the
    // sorting nor the merging can come from insertion order.
    add(engine::PrimitiveMesh::Box, glass, {0, 0, 10});
    add(engine::PrimitiveMesh::Box, glass, {0, 0, 40});
    add(engine::PrimitiveMesh::Box, solid, {0, 0, 30});
    add(engine::PrimitiveMesh::Sphere, glass, {0, 0, 20});
    add(engine::PrimitiveMesh::Box, glass, {0, 0, 50});
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 1u);
    // Only neighbours in depth order may share a batch. Joining the box at 10 to those at 50 and
    // 40 would draw it before the sphere at 20 that lies behind it, and blending depends on that
    // order.
    ASSERT_EQ(list.translucent.size(), 3u);
    // 50 and 40 as one batch of boxes, then the sphere at 20, then the box at 10.
    EXPECT_EQ(list.translucent[0].count, 2u);
    EXPECT_EQ(positions(list.translucent[0]), (std::vector<Vec3>{{0, 0, 50}, {0, 0, 40}}));
    EXPECT_EQ(list.translucent[1].mesh, meshIndexOf(engine::PrimitiveMesh::Sphere));
    EXPECT_EQ(positions(list.translucent[2]), (std::vector<Vec3>{{0, 0, 10}}));
    for (const Batch& b : list.shadowCasters) EXPECT_NE(b.material, glass) << "translucent volumes cast no shadow";
}

// What stands in front is drawn before what it hides, so hidden fragments fail the depth test
// instead of being shaded and drawn over.
TEST_F(DrawListTest, SolidItemsAreDrawnInTheOrderThatHidesTheMost) {
    const int wall = scene_.materialIndex({{0.6f, 0.6f, 0.55f, 1}, {}, {}});
    const int asphalt = scene_.materialIndex({{0.2f, 0.2f, 0.2f, 1}, {}, {}});
    const int gold = scene_.materialIndex({{1, 0.8f, 0.1f, 1}, {}, {}});
    const int paint = scene_.materialIndex({{1, 1, 1, 1}, {}, {}});
    // The road is 60 long and centred at 30, so it runs from z = 0 to 60 beneath everything else
    // in the scene.
    addStretched(engine::PrimitiveMesh::Box, asphalt, {0, 0.1f, 30}, {6, 0.2f, 60});    // the road, flat and large
    addStretched(engine::PrimitiveMesh::Box, paint, {0, 0.22f, 10}, {0.2f, 0.05f, 1});  // a marking on it
    addStretched(engine::PrimitiveMesh::Box, wall, {3, 4, 30}, {4, 8, 1});              // a far building
    // The coins are added at 20, 8 and 14, so the expected 8, 14, 20 must come from sorting within
    // the batch.
    add(engine::PrimitiveMesh::Cylinder, gold, {0, 1, 20}, 0.5f);
    add(engine::PrimitiveMesh::Cylinder, gold, {0, 1, 8}, 0.5f);
    add(engine::PrimitiveMesh::Cylinder, gold, {0, 1, 14}, 0.5f);
    addStretched(engine::PrimitiveMesh::Box, wall, {3, 4, 12}, {4, 8, 1});  // a near one
    const DrawList& list = build();
    // Seven items give four batches: two walls, three coins, one marking and one road.
    ASSERT_EQ(list.opaque.size(), 4u);
    EXPECT_EQ(positions(list.opaque[0]), (std::vector<Vec3>{{3, 4, 12}, {3, 4, 30}}))
        << "the buildings first, nearest first, as one draw";
    EXPECT_EQ(positions(list.opaque[1]), (std::vector<Vec3>{{0, 1, 8}, {0, 1, 14}, {0, 1, 20}}))
        << "then the batches of small things standing up, each nearest first";
    EXPECT_EQ(list.opaque[2].material, paint) << "then small flat things";
    EXPECT_EQ(list.opaque[3].material, asphalt) << "and the large flat road last: it hides only what lies as low";

    // Every item is still drawn once, the shadow casters too.
    std::uint32_t drawn = 0, casting = 0;
    for (const Batch& b : list.opaque) drawn += b.count;
    for (const Batch& b : list.shadowCasters) casting += b.count;
    EXPECT_EQ(drawn, 7u);
    EXPECT_EQ(casting, 7u);
}

// Faces turned away from the view are left out by their winding, so the draw list says which way
// a face turned towards the camera (or the sun) winds on screen, and which batches hold mirrored
// items whose faces wind the other way.
TEST_F(DrawListTest, ItSaysHowFrontFacesWindAndWhichBatchesAreMirrored) {
    const int grey = scene_.materialIndex({{0.5f, 0.5f, 0.5f, 1}, {}, {}});
    const int red = scene_.materialIndex({{0.9f, 0.1f, 0.1f, 1}, {}, {}});
    add(engine::PrimitiveMesh::Box, grey, {0, 2, 10});
    // One negative scale turns the mesh inside out, which reverses the winding of its faces. The
    // separate material lets the loops below tell this item's batch from the plain one.
    addStretched(engine::PrimitiveMesh::Box, red, {2, 2, 10}, {-1, 1, 1});
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 2u);
    for (const Batch& b : list.opaque) EXPECT_EQ(b.mirrored, b.material == red) << b.material;
    for (const Batch& b : list.shadowCasters) EXPECT_EQ(b.mirrored, b.material == red) << b.material;

    // The box's face most turned towards a viewer, projected: its winding on screen is the one
    // the list gives for front faces.
    const MeshData box = primitiveMesh(engine::PrimitiveMesh::Box);
    // Takes the triangle whose normal points most towards the viewer, projects its corners and
    // reads the turning direction from the sign of a cross product.
    auto windsClockwise = [&](const Mat4& viewProj, Vec3 towardsViewer) {
        size_t best = 0;
        // Starting below -1, the least dot product of two unit vectors, makes sure that the first
        // triangle is accepted.
        float most = -2;
        for (size_t t = 0; t < box.indices.size(); t += 3) {
            // The normal of a triangle's first corner stands for the whole triangle, which holds
            // for the flat faces of a box.
            const auto& n = box.vertices[box.indices[t]].normal;
            const float facing = n[0] * towardsViewer.x + n[1] * towardsViewer.y + n[2] * towardsViewer.z;
            if (facing > most) most = facing, best = t;
        }
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            const auto& v = box.vertices[box.indices[best + static_cast<size_t>(k)]].position;
            // The offset puts the unit box where the grey item stands, at {0, 2, 10}, without
            // building its matrix.
            p[k] = transformPoint(viewProj, Vec3{v[0], v[1] + 2, v[2] + 10});
        }
        // With y pointing up, a negative value means clockwise: the corners (0,0), (0,1), (1,0)
        // give 0 * 0 - 1 * 1 = -1.
        return (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x) < 0;
    };
    EXPECT_EQ(windsClockwise(list.viewProj, {0, 0, -1}), list.viewShowsClockwise) << "the camera looks along +Z";
    // The sun's direction is scaled to length one so that its dot products stay within the range
    // the search starts from.
    const Vec3 sun = kTowardsSun * (1 / kTowardsSun.length());
    EXPECT_EQ(windsClockwise(list.lightViewProj, sun), list.sunShowsClockwise);
}

TEST_F(DrawListTest, ShadowCastersAreTheSolidItemsNearTheCameraSeenOrNot) {
    const int solid = scene_.materialIndex({});
    add(engine::PrimitiveMesh::Box, solid, {0, 0, 30});    // in view, within the shadow distance
    add(engine::PrimitiveMesh::Box, solid, {0, 0, -8});    // behind the camera, shading what is in view
    add(engine::PrimitiveMesh::Box, solid, {0, 0, 1500});  // in view, far beyond the shadow distance
    scene_.shadowDistance = 150;
    // Each call builds the list anew, so it picks up a shadow distance changed between calls, and
    // it returns copies that outlive the next build.
    auto casters = [&] {
        std::vector<Vec3> out;
        for (const Batch& b : build().shadowCasters)
            for (const Vec3 p : positions(b)) out.push_back(p);
        return out;
    };
    const std::vector<Vec3> near = casters();
    EXPECT_EQ(near.size(), 2u);
    EXPECT_NE(std::find(near.begin(), near.end(), Vec3{0, 0, -8}), near.end());
    EXPECT_EQ(std::find(near.begin(), near.end(), Vec3{0, 0, 1500}), near.end());
    // Zero switches shadows off altogether, even for the box behind the camera that cast one a
    // moment ago.
    scene_.shadowDistance = 0;
    EXPECT_TRUE(casters().empty()) << "a shadow distance of 0 draws no shadows";
}

// The view draws a batch that no shadow can reach with a shader that makes no shadow look-up, so
// a batch may say so only where every fragment it draws would come out lit anyway.
TEST_F(DrawListTest, OnlyBatchesAShadowCanReachAreDrawnAsShadowed) {
    const int solid = scene_.materialIndex({});
    struct Case {
        Vec3 at;
        float size;
        float shadowDistance;
        bool shadowed;
        const char* what;
    };
    // The second case is centred at 149 with size 2, so its near side is at 148, inside the 150.
    // The fourth is still on screen, since the view reaches about 144 to each side at a depth of
    // 140. Only its place beside the sun's box leaves it unshadowed.
    const Case cases[] = {
        {{0, 0, 30}, 1, 150, true, "near, under the sun's box"},
        {{0, 0, 149}, 2, 150, true, "its near side within the shadows' reach"},
        {{0, 0, 400}, 1, 150, false, "wholly beyond the shadows' reach"},
        {{120, 0, 140}, 1, 150, false, "within reach but beside the sun's box"},
        {{0, 0, 30}, 40, 150, true, "large in view, drawn on its own"},
        {{0, 0, 30}, 1, 0, false, "no shadows at all"},
    };
    for (const Case& c : cases) {
        scene_.items.clear();
        scene_.shadowDistance = c.shadowDistance;
        add(engine::PrimitiveMesh::Box, solid, c.at, c.size);
        const DrawList& list = build();
        // Every case must be drawn, whatever its shadow flag: the flag chooses a shader and must
        // not cull.
        ASSERT_EQ(list.opaque.size(), 1u) << c.what;
        EXPECT_EQ(list.opaque[0].shadowed, c.shadowed) << c.what;
        EXPECT_EQ(positions(list.opaque[0]), std::vector<Vec3>{c.at}) << c.what;
    }

    // Near and far copies of one mesh and material split into two batches, each still nearest
    // first, every item drawn once.
    scene_.items.clear();
    // The last case above left the distance at 0, which would put all four boxes into one
    // unshadowed batch.
    scene_.shadowDistance = 150;
    for (const float z : {500.0f, 20.0f, 300.0f, 60.0f}) add(engine::PrimitiveMesh::Box, solid, {0, 1, z});
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 2u);
    // Which of the two batches comes first is left open, so the flag picks the expected positions:
    // 20 and 60 lie within the 150, 300 and 500 beyond it.
    for (const Batch& b : list.opaque)
        EXPECT_EQ(positions(b), b.shadowed ? (std::vector<Vec3>{{0, 1, 20}, {0, 1, 60}})
                                           : (std::vector<Vec3>{{0, 1, 300}, {0, 1, 500}}));
    // Differing flags prove that both expected lists were met, rather than one of them twice.
    EXPECT_NE(list.opaque[0].shadowed, list.opaque[1].shadowed);
}

TEST_F(DrawListTest, InstancesCarryTheirObjectsTextureOffset) {
    add(engine::PrimitiveMesh::Plane, scene_.materialIndex({}), {0, 0, 10});
    // The offset belongs to the item and not to its material, so items that share a batch can each
    // have their own.
    scene_.items.back().offset = {2.5f, -1};
    const DrawList& list = build();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.instances[list.opaque[0].first].offset[0], 2.5f);
    EXPECT_EQ(list.instances[list.opaque[0].first].offset[1], -1.0f);
}

TEST_F(DrawListTest, TheGroundBatchMovesToTheBackAndTheOthersKeepTheirOrder) {
    const int green = scene_.materialIndex({{0.4f, 0.5f, 0.4f, 1}, {}, {}});
    const int grey = scene_.materialIndex({{0.5f, 0.5f, 0.5f, 1}, {}, {}});
    add(engine::PrimitiveMesh::Box, grey, {0, 0, 15});
    add(engine::PrimitiveMesh::Cylinder, grey, {1, 0, 15});
    // A second plane in another material shows that the ground is matched by mesh and material
    // together.
    add(engine::PrimitiveMesh::Plane, grey, {0, 0, 30}, 10);
    add(engine::PrimitiveMesh::Plane, green, {0, 0, 20}, 100);
    // The batches are copied out because drawLast() reorders them in place. The instances stay in
    // the shared list, so first and count remain valid after the move.
    std::vector<Batch> batches = build().opaque;
    ASSERT_EQ(batches.size(), 4u);
    ASSERT_NE(batches.back().material, green) << "the ground is not already last, so the move is seen";
    // The remaining batches in their original order are what should precede the ground after the
    // move.
    std::vector<Batch> others;
    for (const Batch& b : batches)
        if (!(b.mesh == meshIndexOf(engine::PrimitiveMesh::Plane) && b.material == green)) others.push_back(b);

    drawLast(batches, meshIndexOf(engine::PrimitiveMesh::Plane), green);
    EXPECT_EQ(batches.back().mesh, meshIndexOf(engine::PrimitiveMesh::Plane));
    EXPECT_EQ(batches.back().material, green);
    EXPECT_EQ(positions(batches.back()), (std::vector<Vec3>{{0, 0, 20}})) << "the batch keeps its instances";
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(batches[i].mesh, others[i].mesh) << "batch " << i;
        EXPECT_EQ(batches[i].material, others[i].material) << "batch " << i;
    }

    const std::vector<Batch> before = batches;
    drawLast(batches, meshIndexOf(engine::PrimitiveMesh::Sphere), green);
    ASSERT_EQ(batches.size(), before.size()) << "no batch of that kind: nothing moves";
    // Comparing the first instance is enough to identify a batch, since batches cover separate
    // ranges of the instances.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(batches[i].first, before[i].first) << "batch " << i;
}

TEST_F(DrawListTest, WhatLiesWhollyUnderTheGroundSeenFromAboveIsNeitherDrawnNorCastsAShadow) {
    struct Case {
        const char* what;
        Vec3 at, size;
        float eyeHeight;
        bool kept;
    };
    // The ground lies at height 0 and reaches 100 from the centre each way, so a slab 200 wide
    // just matches it and one 300 wide sticks out by 50.
    const GroundPlane ground{0, 100};
    // An item goes only if its top is below the ground, it stays within the ground's edges and the
    // eye is above. The first slab's top is at -0.52 + 0.5 = -0.02 and is hidden, while the
    // third's is at -0.4 + 0.5 = 0.1 and shows.
    const Case cases[] = {
        {"a slab just under the ground, as wide as it", {0, -0.52f, 0}, {200, 1, 200}, 2, false},
        {"a box in a pit", {0, -3, 30}, {1, 1, 1}, 2, false},
        {"a slab whose top pokes through", {0, -0.4f, 30}, {10, 1, 10}, 2, true},
        {"a slab under the ground reaching past its edge", {0, -5, 0}, {300, 1, 300}, 2, true},
        {"a box in a pit beyond the ground's edge", {0, -3, 130}, {1, 1, 1}, 2, true},
        {"a box in a pit, the camera under the ground too", {0, -3, 30}, {1, 1, 1}, -1, true},
    };
    scene_.shadowDistance = 150;
    for (const Case& c : cases) {
        scene_.items.clear();
        // The eye height is set for each case, because the last one puts the camera below the
        // ground, where the ground hides nothing beneath it.
        scene_.view.position.y = c.eyeHeight;
        scene_.items.push_back({meshIndexOf(engine::PrimitiveMesh::Box),
                                scene_.materialIndex({}),
                                modelFromPose(c.at, {}, c.size),
                                c.at,
                                std::max({c.size.x, c.size.y, c.size.z}),
                                {}});
        buildDrawList(scene_, radius_, kAspect, 1024, list_, ground);
        EXPECT_EQ(!list_.opaque.empty(), c.kept) << c.what;
        // A hidden item must leave the caster list too, or it would still cost a draw in the
        // shadow pass.
        EXPECT_EQ(!list_.shadowCasters.empty(), c.kept) << c.what;
    }
}

TEST_F(DrawListTest, AnItemSeenAFewPixelsWideIsDrawnAsItsBoxOrAPointAndCastsWithItsMesh) {
    // A coin-like model: a disc 0.9 wide and 0.1 thick, lifted 0.2 above its origin.
    scene_.meshes.push_back({engine::PrimitiveMesh::Box, "coin"});
    // The index is taken right after the push. The radius and the box of the coin are appended at
    // the same place in their own arrays.
    const int coin = static_cast<int>(scene_.meshes.size() - 1);
    radius_.push_back(0.5f);
    std::vector<MeshBox> boxes;
    for (int p = 0; p < kPrimitiveMeshCount; ++p)
        boxes.push_back(primitiveMesh(static_cast<engine::PrimitiveMesh>(p)).box());
    // A box is given by its centre and half extents, so 0.45 and 0.05 stand for the width of 0.9
    // and the thickness of 0.1.
    boxes.push_back({{0, 0.2f, 0}, {0.45f, 0.05f, 0.45f}});
    const int gold = scene_.materialIndex({{1, 0.8f, 0.1f, 1}, {}, {}});
    const int printed = scene_.materialIndex({{1, 1, 1, 1}, {}, "sign"});
    const int glass = scene_.materialIndex({{0.2f, 0.9f, 0.3f, 0.45f}, {}, {}});
    const int cylinder = meshIndexOf(engine::PrimitiveMesh::Cylinder), box = meshIndexOf(engine::PrimitiveMesh::Box);
    scene_.shadowDistance = 150;
    enum class Drawn { AsMesh, AsBox, AsPoint, Translucent };
    struct Case {
        const char* what;
        int mesh, material;
        float distance;
        Drawn drawn;
    };
    // At 720 pixels high and 60 degrees, a sphere of radius 0.5 is 4 pixels across about 156 m
    // away and 2 pixels about 312 m away.
    const Case cases[] = {
        {"near", coin, gold, 20, Drawn::AsMesh},
        {"just nearer than 4 pixels", coin, gold, 150, Drawn::AsMesh},
        {"between 4 and 2 pixels", coin, gold, 250, Drawn::AsBox},
        {"far", coin, gold, 400, Drawn::AsPoint},
        {"far and textured: a point would lose its texture", coin, printed, 400, Drawn::AsBox},
        {"far and translucent", coin, glass, 400, Drawn::Translucent},
        {"a primitive between 4 and 2 pixels keeps its mesh", cylinder, gold, 250, Drawn::AsMesh},
        {"a far primitive", cylinder, gold, 400, Drawn::AsPoint},
    };
    for (const Case& c : cases) {
        scene_.items.clear();
        // Placing the item at eye height straight ahead makes its z the exact distance from the
        // camera.
        const Vec3 at{0, 2, c.distance};
        // The cylinder is scaled so that its bounding radius is also 0.5, which lets the same
        // distances in pixels serve both meshes.
        const float scale = c.mesh == coin ? 1 : 0.5f / radius_[static_cast<size_t>(cylinder)];
        scene_.items.push_back({c.mesh, c.material, modelFromPose(at, {}, {scale, scale, scale}), at, scale, {}});
        // Coarse drawing needs the picture height and the boxes, both passed here. The builds of
        // the other tests leave them out. No ground is given, so nothing is culled by it.
        buildDrawList(scene_, radius_, kAspect, 1024, list_, std::nullopt, CoarseModels{720, &boxes});
        const std::vector<Batch>& drawnIn = c.drawn == Drawn::AsPoint       ? list_.points
                                            : c.drawn == Drawn::Translucent ? list_.translucent
                                                                            : list_.opaque;
        // The sum over the three lists shows that the item is drawn once, and not as a point and a
        // mesh together.
        EXPECT_EQ(list_.opaque.size() + list_.points.size() + list_.translucent.size(), 1u) << c.what;
        ASSERT_EQ(drawnIn.size(), 1u) << c.what;
        const Batch& b = drawnIn[0];
        // Points carry the box mesh as well, so the list they are in is what tells them from items
        // drawn as boxes.
        EXPECT_EQ(b.mesh, c.drawn == Drawn::AsBox || c.drawn == Drawn::AsPoint ? box : c.mesh) << c.what;
        EXPECT_EQ(b.material, c.material) << c.what;
        const float* m = list_.instances[b.first].model;
        // The matrix must fit the unit cube to the coin's box: elements 0 and 5 are its width and
        // thickness, and the height is the item's 2 plus the box centre's 0.2.
        if (c.mesh == coin && (c.drawn == Drawn::AsBox || c.drawn == Drawn::AsPoint)) {
            EXPECT_FLOAT_EQ(m[0], 0.9f) << c.what << ": the box spans the model's width";
            EXPECT_FLOAT_EQ(m[5], 0.1f) << c.what << ": and its thickness";
            EXPECT_FLOAT_EQ(m[13], 2.2f) << c.what << ": centred where the model's box is";
        }
        if (c.mesh == cylinder && c.drawn == Drawn::AsPoint) {
            EXPECT_FLOAT_EQ(m[0], scale) << c.what << ": a primitive's box is the unit cube it fills";
        }
        for (const Batch& s : list_.shadowCasters) EXPECT_EQ(s.mesh, c.mesh) << c.what << ": the shadow keeps the mesh";
    }
}

}  // namespace
}  // namespace br::app::render::test
