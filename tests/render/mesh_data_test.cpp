/*
 * Checks the geometry that primitiveMesh generates and the winding test that decides whether a
 * mesh's back faces may be left out. The first tests measure each shape's vertices against its
 * expected extent and compare the result with the mesh's own radius and box. The last one passes
 * meshes to makeClosedOutward, which reports whether the mesh is closed and consistently wound,
 * and may rewrite the indices in place. That is why copies of the indices are taken before the
 * call.
 */
#include "render/mesh_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace br::app::render::test {
namespace {

TEST(RenderMeshData, EveryPrimitiveFillsTheUnitCubeWithUnitNormalsAndWholeTriangles) {
    struct Case {
        engine::PrimitiveMesh kind;
        const char* name;
        // The capsule is half as wide as it is tall, and the plane has no height, so 0.5 does not
        // hold on every axis.
        Vec3 extent;  // half size along each axis
    };
    const Case cases[] = {
        {engine::PrimitiveMesh::Box, "box", {0.5f, 0.5f, 0.5f}},
        {engine::PrimitiveMesh::Cylinder, "cylinder", {0.5f, 0.5f, 0.5f}},
        {engine::PrimitiveMesh::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
        {engine::PrimitiveMesh::Capsule, "capsule", {0.25f, 0.5f, 0.25f}},
        {engine::PrimitiveMesh::Plane, "plane", {0.5f, 0, 0.5f}},
        {engine::PrimitiveMesh::Wedge, "wedge", {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::primitiveMeshNamed(c.name), c.kind);
        const MeshData m = primitiveMesh(c.kind, 12);
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // Fatal rather than merely noted: an index outside the vertices makes the rest of the
        // measurements pointless.
        for (const auto i : m.indices) ASSERT_LT(i, m.vertices.size());
        // Starts inside out, beyond the half-unit extents on both sides, so the first vertex
        // replaces both bounds.
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const auto& v : m.vertices) {
            const Vec3 p{v.position[0], v.position[1], v.position[2]};
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(Vec3(v.normal[0], v.normal[1], v.normal[2]).length(), 1, 1e-4);
        }
        EXPECT_NEAR(hi.x, c.extent.x, 1e-4);
        EXPECT_NEAR(-lo.x, c.extent.x, 1e-4);
        EXPECT_NEAR(hi.y, c.extent.y, 1e-4);
        EXPECT_NEAR(-lo.y, c.extent.y, 1e-4);
        EXPECT_NEAR(hi.z, c.extent.z, 1e-4);
        // Half the diagonal of a unit cube is sqrt(0.75), about 0.86603; the bound leaves only a
        // little for rounding.
        EXPECT_LE(m.radius(), 0.8661f) << "the culling radius covers the unit cube and no more";
        const MeshBox box = m.box();  // what a far copy is drawn as
        EXPECT_NEAR(box.half.x, c.extent.x, 1e-4);
        EXPECT_NEAR(box.half.y, c.extent.y, 1e-4);
        EXPECT_NEAR(box.centre.x, 0, 1e-4);
        EXPECT_NEAR(box.centre.y, 0, 1e-4);
        // Centre and half size are checked together on this axis: wherever the box is centred, its
        // far side must meet the furthest vertex.
        EXPECT_NEAR(box.centre.z + box.half.z, hi.z, 1e-4);
    }
    EXPECT_FALSE(engine::primitiveMeshNamed("cube"));
}

TEST(RenderMeshData, RoundShapesAreRoundEnoughWithFewSegments) {
    // Every vertex of the cylinder's side lies on its radius, however few the segments.
    const MeshData m = primitiveMesh(engine::PrimitiveMesh::Cylinder, 3);
    for (const auto& v : m.vertices) {
        // Distance from the vertical axis, height left out. Besides the vertices at radius 0.5,
        // only ones on the axis itself are accepted.
        const float r = std::hypot(v.position[0], v.position[2]);
        EXPECT_TRUE(std::abs(r - 0.5f) < 1e-4 || r < 1e-4) << r;
    }
}

}  // namespace
// Faces turned away from the camera are left out only for closed meshes wound outward, so what
// is left out is always hidden behind the mesh's own front.
TEST(RenderMeshData, OnlyClosedMeshesAreWoundOutwardForLeavingOutTheirBacks) {
    for (const auto kind : {engine::PrimitiveMesh::Box, engine::PrimitiveMesh::Cylinder, engine::PrimitiveMesh::Sphere,
                            engine::PrimitiveMesh::Capsule, engine::PrimitiveMesh::Wedge}) {
        MeshData m = primitiveMesh(kind, 12);
        const auto before = m.indices;
        EXPECT_TRUE(m.makeClosedOutward()) << static_cast<int>(kind);
        // Equality of the whole list means neither the winding nor the order of the triangles was
        // touched.
        EXPECT_EQ(m.indices, before) << static_cast<int>(kind) << ": already wound outward";
    }

    MeshData plane = primitiveMesh(engine::PrimitiveMesh::Plane);
    EXPECT_FALSE(plane.makeClosedOutward()) << "a plane has a back to show";

    MeshData inward = primitiveMesh(engine::PrimitiveMesh::Box);
    // Exchanging two corners of a triangle, (a, b, c) to (a, c, b), reverses its winding without
    // moving a vertex. Done to all of them, the box stays closed and consistent but faces inward.
    for (size_t t = 0; t < inward.indices.size(); t += 3) std::swap(inward.indices[t + 1], inward.indices[t + 2]);
    EXPECT_TRUE(inward.makeClosedOutward());
    // Comparing with a fresh box also pins how it is turned: the first corner of each triangle
    // stays first and the other two change places.
    EXPECT_EQ(inward.indices, primitiveMesh(engine::PrimitiveMesh::Box).indices) << "turned round";

    MeshData mixed = primitiveMesh(engine::PrimitiveMesh::Box);
    // The surface still has no hole, but this triangle now disagrees with its neighbours, so
    // neither keeping nor reversing the whole list would make every face point outward.
    std::swap(mixed.indices[1], mixed.indices[2]);  // one triangle wound the other way
    const auto mixedBefore = mixed.indices;
    EXPECT_FALSE(mixed.makeClosedOutward());
    EXPECT_EQ(mixed.indices, mixedBefore) << "left as it was";

    MeshData open = primitiveMesh(engine::PrimitiveMesh::Box);
    // Six indices are two triangles, which leaves edges with a triangle on one side only.
    open.indices.resize(open.indices.size() - 6);  // one face missing
    EXPECT_FALSE(open.makeClosedOutward());
}

}  // namespace br::app::render::test
