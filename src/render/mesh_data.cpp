/*
 * Makes the built-in shapes as indexed triangles, and measures and checks meshes. Flat shapes are
 * laid out face by face, while round ones are a profile swept around Y; both append to a builder
 * that hands back vertex indices. Vertices are repeated where normals or texture coordinates
 * differ, so the test for a closed surface first welds them by position and then pairs up directed
 * edges.
 */
#include "render/mesh_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/constants.hpp>

namespace br::app::render {

namespace {

// Gathers one mesh. Vertices are only ever appended, so an index handed out stays good; take moves
// the mesh out and must be the last call.
class Builder {
public:
    std::uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
        // Callers may pass a normal of any length, as the wedge's slope does with (0, 1, -1). A
        // zero normal is stored as it is, since dividing by its length would give NaNs.
        const float len = n.length();
        if (len > 0) n = n * (1 / len);
        mesh_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A flat four-sided face a b c d, counter-clockwise seen from where `n` points.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        // Four new vertices for each face keep its normal apart from its neighbours', which gives
        // hard edges. The face is split along a to c.
        const auto i = vertex(a, n, 0, 0), j = vertex(b, n, 1, 0), k = vertex(c, n, 1, 1), l = vertex(d, n, 0, 1);
        triangle(i, j, k);
        triangle(i, k, l);
    }
    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

// Corners by sign of x, y, z, each +-0.5.
Vec3 corner(int x, int y, int z) { return {0.5f * x, 0.5f * y, 0.5f * z}; }

MeshData box() {
    Builder b;
    // The corner order must agree with the normal: here the first edge runs along +Y and the
    // second along +Z, and Y cross Z is +X.
    b.quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0});
    b.quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), {-1, 0, 0});
    b.quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0});
    b.quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), {0, -1, 0});
    b.quad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), {0, 0, 1});
    b.quad(corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), {0, 0, -1});
    return b.take();
}

MeshData plane() {
    Builder b;
    // A sign of 0 puts all the corners at y = 0. With no underside, the border edges have no
    // partner and the plane counts as open.
    b.quad(corner(-1, 0, -1), corner(-1, 0, 1), corner(1, 0, 1), corner(1, 0, -1), {0, 1, 0});
    return b.take();
}

// A ramp: the full bottom face, a back face standing at +Z, and a slope from the -Z bottom edge up.
MeshData wedge() {
    Builder b;
    b.quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), {0, -1, 0});
    b.quad(corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), corner(-1, -1, 1), {0, 0, 1});
    b.quad(corner(-1, -1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, -1), {0, 1, -1});
    for (int side : {1, -1}) {
        const Vec3 n{static_cast<float>(side), 0, 0};
        const auto i = b.vertex(corner(side, -1, -1), n, 0, 0), j = b.vertex(corner(side, -1, 1), n, 1, 0),
                   k = b.vertex(corner(side, 1, 1), n, 1, 1);
        // The two sides mirror each other, so the same corner order would face outward on one and
        // inward on the other.
        if (side > 0)
            b.triangle(i, k, j);
        else
            b.triangle(i, j, k);
    }
    return b.take();
}

// A surface of revolution around Y through the profile points (radius, height), with normals
// given per profile point, closed by flat caps where `caps` says.
MeshData lathe(const std::vector<std::pair<float, float>>& profile, const std::vector<Vec3>& normals, int segments,
               bool caps) {
    Builder b;
    // The profile needs at least two points, as the v coordinate divides by rings - 1.
    const int rings = static_cast<int>(profile.size());
    std::vector<std::uint32_t> first(rings);
    // Each ring repeats its first position at the end, with u = 1 instead of 0, so the texture
    // does not run backwards across the last segment. With 16 segments a ring is 17 consecutive
    // vertices, and first[r] + s finds any of them.
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), si = std::sin(a);
            const auto [radius, y] = profile[r];
            const Vec3 n{normals[r].x * c, normals[r].y, normals[r].x * si};
            const auto i =
                b.vertex({radius * c, y, radius * si}, n, static_cast<float>(s) / static_cast<float>(segments),
                         static_cast<float>(r) / static_cast<float>(rings - 1));
            if (s == 0) first[r] = i;
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With the profile running upward, a lies below c and both triangles face outward.
            const std::uint32_t a = first[r] + s, c = first[r + 1] + s;
            b.triangle(a, c, a + 1);
            b.triangle(a + 1, c, c + 1);
        }
    if (caps)
        for (int end : {0, rings - 1}) {
            const float y = profile[end].second;
            const Vec3 n{0, end == 0 ? -1.0f : 1.0f, 0};
            // Caps get their own centre and rim, because the wall's vertices there carry other
            // normals and texture coordinates.
            const auto centre = b.vertex({0, y, 0}, n, 0.5f, 0.5f);
            std::vector<std::uint32_t> rim;
            for (int s = 0; s <= segments; ++s) {
                const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                rim.push_back(b.vertex({profile[end].first * std::cos(a), y, profile[end].first * std::sin(a)}, n,
                                       0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
            }
            // The angle grows from +X towards +Z, which is clockwise seen from above, so the top
            // cap takes its rim in reverse.
            for (int s = 0; s < segments; ++s)
                end == 0 ? b.triangle(centre, rim[s], rim[s + 1]) : b.triangle(centre, rim[s + 1], rim[s]);
        }
    return b.take();
}

MeshData cylinder(int segments) { return lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0, 0}, {1, 0, 0}}, segments, true); }

// Rings from the bottom pole to the top pole; `straight` is the height of the middle between the
// hemispheres (0 for a sphere).
MeshData rounded(int segments, float straight) {
    // The total height stays 1: a straight part of 0.5 leaves a radius of 0.25, with the poles at
    // -0.25 - 0.25 = -0.5 and at 0.5.
    const float radius = 0.5f - straight / 2;
    const int half = std::max(2, segments / 4);
    std::vector<std::pair<float, float>> profile;
    std::vector<Vec3> normals;
    for (int hemi = 0; hemi < 2; ++hemi)
        for (int i = 0; i <= half; ++i) {
            // Runs from -pi/2 to 0 in the lower hemisphere and from 0 to pi/2 in the upper. Both
            // emit the equator: in a capsule the two rings bound the straight wall, in a sphere
            // they coincide and leave slivers that the closed test skips.
            const float a =
                -glm::half_pi<float>() +
                glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(half) + static_cast<float>(hemi));
            const float y = radius * std::sin(a) + (hemi == 0 ? -straight / 2 : straight / 2);
            // The cosine can round to just below 0 at the top pole, hence the clamp.
            profile.emplace_back(std::max(0.0f, radius * std::cos(a)), y);
            normals.push_back({std::cos(a), std::sin(a), 0});
        }
    return lathe(profile, normals, segments, false);
}

}  // namespace

// Measured from the origin, not from the box's centre; an empty mesh gives 0.
float MeshData::radius() const {
    float r2 = 0;
    for (const auto& v : vertices)
        r2 =
            std::max(r2, v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]);
    return std::sqrt(r2);
}

MeshBox MeshData::box() const {
    if (vertices.empty()) return {};
    // Starting from a vertex rather than from zero keeps the origin out of the box of a mesh that
    // lies away from it.
    Vec3 lo{vertices[0].position[0], vertices[0].position[1], vertices[0].position[2]}, hi = lo;
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.position[0]), std::min(lo.y, v.position[1]), std::min(lo.z, v.position[2])};
        hi = {std::max(hi.x, v.position[0]), std::max(hi.y, v.position[1]), std::max(hi.z, v.position[2])};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool MeshData::makeClosedOutward() {
    // Welded where they lie within a ten-thousandth of each other: a round mesh's seam closes
    // where sin(2 pi) is not quite 0.
    std::map<std::array<long, 3>, std::uint32_t> welded;
    std::vector<std::uint32_t> id(vertices.size());
    for (size_t v = 0; v < vertices.size(); ++v) {
        const auto& p = vertices[v].position;
        const std::array<long, 3> key{std::lround(p[0] * 1e4f), std::lround(p[1] * 1e4f), std::lround(p[2] * 1e4f)};
        // A position seen before keeps its first id; a new one takes the next number.
        id[v] = welded.try_emplace(key, static_cast<std::uint32_t>(welded.size())).first->second;
    }
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;  // directed edge: how many triangles
    double volume = 0;                                             // six times the signed volume enclosed
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = id[indices[t]], b = id[indices[t + 1]], c = id[indices[t + 2]];
        if (a == b || b == c || c == a) continue;  // a sliver at a pole adds no edge
        for (const auto& e : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++edges[e];
        const auto& p = vertices[indices[t]].position;
        const auto& q = vertices[indices[t + 1]].position;
        const auto& r = vertices[indices[t + 2]].position;
        // The triple product p . (q x r) is six times the signed volume of the tetrahedron from
        // the origin to the triangle. Over a closed surface the sum does not depend on where the
        // origin lies: the unit box's 12 triangles give 0.5 each, 6 in all, for a volume of 1.
        volume += p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
                  p[2] * (q[0] * r[1] - q[1] * r[0]);
    }
    if (edges.empty()) return false;
    // A border edge has no reverse, and two neighbours wound against each other use the same
    // direction twice; either one makes the mesh fail with its indices untouched.
    for (const auto& [e, n] : edges) {
        const auto back = edges.find({e.second, e.first});
        if (n != 1 || back == edges.end() || back->second != 1) return false;
    }
    // Two sheets back to back pass the edge test but enclose nothing, so they have no outside to
    // face.
    if (volume == 0) return false;
    if (volume < 0)
        for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    return true;
}

MeshData primitiveMesh(engine::PrimitiveMesh kind, int segments) {
    // Fewer than three segments would enclose no volume around Y.
    segments = std::max(3, segments);
    switch (kind) {
        case engine::PrimitiveMesh::Box: return box();
        case engine::PrimitiveMesh::Cylinder: return cylinder(segments);
        case engine::PrimitiveMesh::Sphere: return rounded(segments, 0);
        case engine::PrimitiveMesh::Capsule: return rounded(segments, 0.5f);
        case engine::PrimitiveMesh::Plane: return plane();
        case engine::PrimitiveMesh::Wedge: return wedge();
    }
    // A kind without a case above is drawn as a box.
    return box();
}

}  // namespace br::app::render
