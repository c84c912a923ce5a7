#include "render/draw_list.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/angles.h"
#include "engine/glm_convert.h"

namespace br::app::render {

namespace {

constexpr float kUnitCubeRadius = 0.8660254f;
// Casters this far beyond the shadow box towards the sun still throw shadows into it (a tall
// building beside the road).
constexpr float kShadowCasterReach = 100;
constexpr std::uint8_t kSeenByCamera = 1, kSeenBySun = 2;
constexpr std::uint8_t kAsBox = 1, kAsPoint = 2;
// The most items in view whose batches hold them nearest first (see below).
constexpr size_t kSortedItemsAtMost = 4096;
constexpr std::uint8_t kOnItsOwn = 3;  // drawn as itself, out of its batch
constexpr std::uint8_t kTallOnItsOwn = 0, kLowOnItsOwn = 1;
// An item whose top is this high or lower lies flat on the ground (a road, a pavement, a marking):
// seen from above, it can hide only what lies as low.
constexpr float kLowTop = 0.4f;
// How far out along its normal, in shadow-map texels, a surface looks the map up (lit.vert's
// 2.5 where the sun grazes it, and a little over).
constexpr float kLookUpReach = 3;
// An item whose bounding sphere is this share of the window's height or more, seen from the
// camera, is large: a building beside the street, the road, the bus. Large items are few, and
// drawn one by one in the order that hides the most (see buildDrawList).
constexpr float kLargeShare = 0.3f;

Vec3 normalised(Vec3 v) { return v * (1 / v.length()); }

void write(Instance& out, const RenderItem& item) {
    std::copy_n(glm::value_ptr(item.model), 16, out.model);
    out.offset[0] = item.offset.u;
    out.offset[1] = item.offset.v;
    out.offset[2] = out.offset[3] = 0;
}

// The model of the box primitive (the unit cube) stretched over `box` of the item's mesh.
void writeAsBox(Instance& out, const RenderItem& item, const MeshBox& box) {
    write(out, item);
    Mat4 fill{1.0f};
    fill[0][0] = 2 * box.half.x;
    fill[1][1] = 2 * box.half.y;
    fill[2][2] = 2 * box.half.z;
    fill[3] = glm::vec4(engine::toGlm(box.centre), 1);
    const Mat4 model = item.model * fill;
    std::copy_n(glm::value_ptr(model), 16, out.model);
}

// A scale with an odd number of negative factors turns the model's faces inside out.
bool mirrors(const Mat4& model) { return glm::determinant(glm::mat3(model)) < 0; }

// A projection of the usual hand (a view turned, not mirrored, then OpenGL's perspective or
// orthographic projection, which mirror depth) has a negative determinant and shows
// counter-clockwise faces counter-clockwise.
bool showsClockwise(const Mat4& viewProj) { return glm::determinant(viewProj) > 0; }

Mat4 translation(Vec3 t) { return glm::translate(Mat4{1.0f}, engine::toGlm(t)); }

// The sun's view of a box of `radius` around `focus`, moved in whole shadow-map texels so the edges
// of shadows stay put while the camera moves.
Mat4 sunViewProj(Vec3 focus, float radius, int mapSize) {
    const Mat4 view = viewFromPose({0, 0, 0}, lookRotation(normalised(kTowardsSun) * -1.0f));
    const Vec3 f = transformPoint(view, focus);
    const float texel = 2 * radius / static_cast<float>(std::max(1, mapSize));
    const Vec3 snapped{std::floor(f.x / texel) * texel, std::floor(f.y / texel) * texel, f.z};
    const float back = radius + kShadowCasterReach;
    return orthographic(radius, radius, 0, back + radius) * translation({-snapped.x, -snapped.y, -(snapped.z + back)}) *
           view;
}

// An item's box in the world: the unit cube the primitives fill, turned and stretched by its
// model, or for a model the box around its bounding sphere.
struct Bounds {
    Vec3 centre, half;
};

Bounds boundsOf(const RenderItem& item, float radius, bool primitive) {
    const Vec3 c{item.model[3][0], item.model[3][1], item.model[3][2]};
    if (!primitive) return {c, {radius, radius, radius}};
    auto half = [&](int row) {
        return 0.5f * (std::abs(item.model[0][row]) + std::abs(item.model[1][row]) + std::abs(item.model[2][row]));
    };
    return {c, {half(0), half(1), half(2)}};
}

bool under(const Bounds& b, const GroundPlane& ground) {
    constexpr float kSlack = 1e-3f;  // a ground box exactly as wide as the plane
    const float edge = ground.halfSize + kSlack;
    return b.centre.y + b.half.y <= ground.height + kSlack && std::abs(b.centre.x) + b.half.x <= edge &&
           std::abs(b.centre.z) + b.half.z <= edge;
}

}  // namespace

Frustum Frustum::of(const Mat4& m) {
    Frustum f;
    // Gribb and Hartmann: each plane is the last row plus or minus one of the first three.
    for (int i = 0; i < 3; ++i)
        for (int sign : {1, -1}) {
            glm::vec4 p = glm::row(m, 3) + static_cast<float>(sign) * glm::row(m, i);
            const float len = glm::length(glm::vec3(p));
            if (len > 0) p /= len;
            f.planes[static_cast<size_t>(i * 2 + (sign < 0 ? 1 : 0))] = {p.x, p.y, p.z, p.w};
        }
    return f;
}

bool Frustum::mayHoldSphere(Vec3 c, float r) const {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

void drawLast(std::vector<Batch>& batches, int mesh, int material) {
    std::stable_partition(batches.begin(), batches.end(),
                          [&](const Batch& b) { return b.mesh != mesh || b.material != material; });
}

Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

void buildDrawList(const RenderSnapshot& scene, const std::vector<float>& meshRadius, float aspect, int shadowMapSize,
                   DrawList& out, std::optional<GroundPlane> ground, CoarseModels coarse) {
    out.instances.clear();
    out.opaque.clear();
    out.translucent.clear();
    out.shadowCasters.clear();
    out.points.clear();
    out.eye = scene.view.position;
    out.shadowDistance = std::max(0.0f, scene.shadowDistance);
    out.viewProj = perspective(scene.view.fieldOfView, aspect, kNearPlane, kFarPlane) *
                   viewFromPose(scene.view.position, scene.view.rotation);
    const float shadowRadius = std::max(1.0f, out.shadowDistance / 2);
    const Vec3 forward = scene.view.rotation.rotate({0, 0, 1});
    out.lightViewProj = sunViewProj(out.eye + forward * shadowRadius, shadowRadius, shadowMapSize);
    out.shadowTexel = 2 * shadowRadius / static_cast<float>(std::max(1, shadowMapSize));
    out.viewShowsClockwise = showsClockwise(out.viewProj);
    out.sunShowsClockwise = showsClockwise(out.lightViewProj);
    const Frustum camera = Frustum::of(out.viewProj);
    const Frustum sun = Frustum::of(out.lightViewProj);
    const bool shadows = out.shadowDistance > 0;
    if (ground && out.eye.y <= ground->height) ground.reset();  // from below, the ground hides nothing
    // A sphere of radius r at depth d is 2r / (d * tan(fov / 2)) half-heights of the window across,
    // r * height / (d * tan(fov / 2)) pixels.
    const float coarseBelow =
        coarse.windowHeight > 0 && coarse.boxes
            ? kCoarsePixels / static_cast<float>(coarse.windowHeight) * engine::tanHalfDegrees(scene.view.fieldOfView)
            : 0.0f;
    const float pointBelow = coarseBelow * kPointPixels / kCoarsePixels;
    const size_t boxKeyMesh = static_cast<size_t>(meshIndexOf(engine::PrimitiveMesh::Box));
    const float largeBeyond =
        kLargeShare * engine::tanHalfDegrees(scene.view.fieldOfView);  // a radius per unit of depth

    const size_t materials = std::max<size_t>(1, scene.materials.size());
    const size_t keys = scene.meshes.size() * materials;
    auto& s = out.scratch;
    // The camera's opaque batches that may be shadowed, then the sun's, then the points by
    // material, then the camera's opaque batches that cannot be.
    const size_t unshadowedFrom = keys * 2 + materials;
    const size_t kinds = unshadowedFrom + keys;
    auto isViewKind = [&](size_t k) { return k < keys || k >= unshadowedFrom; };
    s.count.assign(kinds, 0);
    s.nearest.assign(kinds, kFarPlane);
    s.tall.assign(kinds, 0);
    s.mirrored.assign(kinds, 0);
    s.onItsOwn.clear();
    s.seenBy.resize(scene.items.size());
    s.coarse.assign(scene.items.size(), 0);
    s.unshadowed.assign(scene.items.size(), 0);
    s.depth.resize(scene.items.size());
    s.order.clear();
    s.translucent.clear();

    for (size_t i = 0; i < scene.items.size(); ++i) {
        const RenderItem& item = scene.items[i];
        const size_t mesh = static_cast<size_t>(item.mesh);
        const float radius = item.scale * (mesh < meshRadius.size() ? meshRadius[mesh] : kUnitCubeRadius);
        // The mesh's origin is the object's; its bounding sphere is centred there.
        const Vec3 c{item.model[3][0], item.model[3][1], item.model[3][2]};
        const bool translucent = scene.materials[static_cast<size_t>(item.material)].translucent();
        std::uint8_t seen = 0;
        if (ground && under(boundsOf(item, radius, item.mesh < kPrimitiveMeshCount), *ground)) {
            s.seenBy[i] = 0;
            continue;
        }
        const float depth =
            (c.x - out.eye.x) * forward.x + (c.y - out.eye.y) * forward.y + (c.z - out.eye.z) * forward.z;
        if (depth - radius <= kHazeStart + kHazeDepth && camera.mayHoldSphere(c, radius)) seen |= kSeenByCamera;
        if (shadows && item.castsShadow && !translucent && sun.mayHoldSphere(c, radius)) seen |= kSeenBySun;
        s.seenBy[i] = seen;
        const size_t key = mesh * materials + static_cast<size_t>(item.material);
        const bool mirrored = seen && mirrors(item.model);
        std::uint8_t drawnAs = 0;
        if (coarseBelow > 0 && (seen & kSeenByCamera) && !translucent && mesh < coarse.boxes->size()) {
            if (radius < pointBelow * depth && scene.materials[static_cast<size_t>(item.material)].texture.empty())
                drawnAs = kAsPoint;
            else if (mesh >= kPrimitiveMeshCount && radius < coarseBelow * depth)
                drawnAs = kAsBox;
        }
        s.coarse[i] = drawnAs;
        size_t viewKey = drawnAs == kAsPoint ? keys * 2 + static_cast<size_t>(item.material)
                         : drawnAs == kAsBox ? boxKeyMesh * materials + static_cast<size_t>(item.material)
                                             : key;
        s.depth[i] = depth - radius;
        if ((seen & kSeenByCamera) && translucent) {
            s.translucent.emplace_back((c - out.eye).length(), static_cast<std::uint32_t>(i));
        } else if (seen & kSeenByCamera) {
            const bool primitive = mesh < kPrimitiveMeshCount;
            const Bounds b = boundsOf(item, radius, primitive);
            const float nearest = primitive ? depth - (std::abs(forward.x) * b.half.x + std::abs(forward.y) * b.half.y +
                                                       std::abs(forward.z) * b.half.z)
                                            : depth - radius;
            const bool low = b.centre.y + b.half.y <= kLowTop && out.eye.y > kLowTop;
            s.depth[i] = nearest;
            // A fragment nearer than the shadows' reach and inside the sun's box (its look-up moved
            // out along the normal by up to a few texels) is the only kind that can be shadowed.
            const bool unshadowed = !shadows || nearest >= out.shadowDistance ||
                                    !sun.mayHoldSphere(c, radius + kLookUpReach * out.shadowTexel);
            s.unshadowed[i] = unshadowed;
            if (unshadowed && drawnAs != kAsPoint) viewKey += unshadowedFrom;
            if (drawnAs == 0 && radius > largeBeyond * std::max(depth, kNearPlane)) {
                s.coarse[i] = kOnItsOwn;
                s.onItsOwn.push_back({low ? kLowOnItsOwn : kTallOnItsOwn, mirrored, !unshadowed, nearest,
                                      static_cast<std::uint32_t>(i)});
            } else {
                ++s.count[viewKey];
                if (mirrored) s.mirrored[viewKey] = 1;
                if (isViewKind(viewKey)) {
                    s.nearest[viewKey] = std::min(s.nearest[viewKey], nearest);
                    if (!low) s.tall[viewKey] = 1;
                }
            }
        }
        if (seen & kSeenBySun) {
            ++s.count[keys + key];
            if (mirrored) s.mirrored[keys + key] = 1;
        }
        if (seen) s.order.push_back(static_cast<std::uint32_t>(i));
    }
    // Within each batch, its items nearest first. Many small items (a field of coins) keep scene
    // order, where sorting would cost more than the little they cover.
    if (s.order.size() <= kSortedItemsAtMost)
        std::sort(s.order.begin(), s.order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return s.depth[a] < s.depth[b]; });

    // Batches in key order, each a run of the instance array.
    s.next.assign(kinds, 0);
    std::uint32_t at = 0;
    for (size_t k = 0; k < kinds; ++k) {
        if (s.count[k] == 0) continue;
        if (k >= keys * 2 && k < unshadowedFrom) {
            out.points.push_back({static_cast<int>(boxKeyMesh), static_cast<int>(k - keys * 2), at, s.count[k]});
        } else {
            const size_t key = k >= unshadowedFrom ? k - unshadowedFrom : k % keys;
            Batch b{static_cast<int>(key / materials),
                    static_cast<int>(key % materials),
                    at,
                    s.count[k],
                    s.mirrored[k] != 0,
                    k < keys};
            (isViewKind(k) ? out.opaque : out.shadowCasters).push_back(b);
        }
        s.next[k] = at;
        at += s.count[k];
    }
    // Batches standing up before those lying flat, each kind nearest first.
    auto viewKindOf = [&](const Batch& b) {
        return (b.shadowed ? 0 : unshadowedFrom) + static_cast<size_t>(b.mesh) * materials +
               static_cast<size_t>(b.material);
    };
    std::stable_sort(out.opaque.begin(), out.opaque.end(), [&](const Batch& a, const Batch& b) {
        const size_t ka = viewKindOf(a), kb = viewKindOf(b);
        if (s.tall[ka] != s.tall[kb]) return s.tall[ka] > s.tall[kb];
        return s.nearest[ka] < s.nearest[kb];
    });
    out.instances.resize(at + s.onItsOwn.size() + s.translucent.size());
    for (const std::uint32_t i : s.order) {
        const std::uint8_t seen = s.seenBy[i];
        const RenderItem& item = scene.items[i];
        const size_t key = static_cast<size_t>(item.mesh) * materials + static_cast<size_t>(item.material);
        const size_t viewFrom = s.unshadowed[i] ? unshadowedFrom : 0;
        if (s.coarse[i] == kAsPoint)
            writeAsBox(out.instances[s.next[keys * 2 + static_cast<size_t>(item.material)]++], item,
                       (*coarse.boxes)[static_cast<size_t>(item.mesh)]);
        else if (s.coarse[i] == kAsBox)
            writeAsBox(out.instances[s.next[viewFrom + boxKeyMesh * materials + static_cast<size_t>(item.material)]++],
                       item, (*coarse.boxes)[static_cast<size_t>(item.mesh)]);
        else if (s.coarse[i] == 0 && (seen & kSeenByCamera) &&
                 !scene.materials[static_cast<size_t>(item.material)].translucent())
            write(out.instances[s.next[viewFrom + key]++], item);
        if (seen & kSeenBySun) write(out.instances[s.next[keys + key]++], item);
    }

    // The items large in view, each drawn on its own in the order that hides the most: those
    // standing up nearest first, then the batches, then the large flat ones (a road), which can
    // hide only what lies as low as they do. Neighbours of one mesh and material are merged.
    std::sort(s.onItsOwn.begin(), s.onItsOwn.end(), [](const OnItsOwn& a, const OnItsOwn& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.nearest < b.nearest;
    });
    const size_t batches = out.opaque.size();
    std::optional<size_t> lowFrom;  // where the flat ones' runs begin
    std::uint8_t rank = kTallOnItsOwn;
    for (const OnItsOwn& own : s.onItsOwn) {
        const RenderItem& item = scene.items[own.item];
        write(out.instances[at], item);
        const Batch* last = out.opaque.size() > batches ? &out.opaque.back() : nullptr;
        if (last && own.rank == rank && last->mesh == item.mesh && last->material == item.material &&
            last->mirrored == own.mirrored && last->shadowed == own.shadowed) {
            ++out.opaque.back().count;
        } else {
            if (own.rank != kTallOnItsOwn && !lowFrom) lowFrom = out.opaque.size();  // the first flat run
            out.opaque.push_back({item.mesh, item.material, at, 1, own.mirrored, own.shadowed});
        }
        rank = own.rank;
        ++at;
    }
    // The standing runs to the front, ahead of the batches.
    std::rotate(out.opaque.begin(), out.opaque.begin() + static_cast<std::ptrdiff_t>(batches),
                out.opaque.begin() + static_cast<std::ptrdiff_t>(lowFrom.value_or(out.opaque.size())));

    // Translucent items after everything solid, farthest first; equal distances keep scene order.
    std::stable_sort(s.translucent.begin(), s.translucent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, i] : s.translucent) {
        const RenderItem& item = scene.items[i];
        write(out.instances[at], item);
        if (!out.translucent.empty() && out.translucent.back().mesh == item.mesh &&
            out.translucent.back().material == item.material)
            ++out.translucent.back().count;
        else
            out.translucent.push_back({item.mesh, item.material, at, 1});
        ++at;
    }
}

}  // namespace br::app::render
