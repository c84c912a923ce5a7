/*
 * Loads a text glTF file and flattens its node tree into one triangle mesh. readGltfModel picks
 * the root nodes, addNode walks down from each while multiplying up the placement, and
 * addPrimitive writes vertices already moved by it, so no node transform is left to apply later.
 * One Reader serves the whole walk: it fetches accessor elements with bounds checks and keeps the
 * reason for a failure, while the functions themselves only pass false upwards. File access by the
 * loader goes through the Fence callbacks.
 */
#include "render/gltf_model.h"

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace br::app::render {

namespace {

namespace fs = std::filesystem;

using Matrix = std::array<double, 16>;  // column-major

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The product applies b first and then a. Entry (row, c) lies at c * 4 + row, so a translation
// sits in 12, 13 and 14.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
    return r;
}

// The node's placement relative to its parent. A full matrix is taken as it is and the separate
// parts are then not looked at; otherwise a missing part counts as the identity.
Matrix nodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Matrix m;
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
        return m;
    }
    Matrix t = identity(), r = identity(), s = identity();
    if (n.translation.size() == 3)
        for (int i = 0; i < 3; ++i) t[12 + i] = n.translation[i];
    if (n.rotation.size() == 4) {
        const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
        // Written column by column from a unit quaternion. With x = y = 0 and z = w = 0.7071 the
        // first column comes out as (0, 1, 0): a quarter turn about z, taking x to y.
        r = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    // Steps of 5 hit the diagonal: 0, 5 and 10.
    if (n.scale.size() == 3)
        for (int i = 0; i < 3; ++i) s[i * 5] = n.scale[i];
    // Scale, then rotation, then translation, the order glTF lays down; another order would scale
    // or turn the translation as well.
    return multiply(t, multiply(r, s));
}

// Reading through these callbacks keeps a model's buffers inside the models folder, as the scene's
// own paths are kept inside content/, and never expands a path as a shell would.
struct Fence {
    fs::path folder;
    bool inside(const std::string& file) const {
        std::error_code ec;
        // Resolves links and ".." before comparing, so the folder has to be in canonical form too.
        // A path that cannot be resolved counts as outside.
        const fs::path resolved = fs::weakly_canonical(file, ec);
        if (ec) return false;
        // Compared by path component, not by text: against /a/models, the file /a/models/x.bin
        // gives "x.bin", while /a/models2/x.bin gives "../models2/x.bin" and is refused.
        const auto rel = resolved.lexically_relative(folder);
        return !rel.empty() && *rel.begin() != "..";
    }
};

// A file outside "exists" so that reading it is refused by name rather than reported missing.
bool fencedExists(const std::string& file, void* user) {
    return !static_cast<Fence*>(user)->inside(file) || tinygltf::FileExists(file, nullptr);
}
std::string plainPath(const std::string& file, void*) { return file; }
bool fencedRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    if (!static_cast<Fence*>(user)->inside(file)) {
        if (err) *err += "buffer \"" + file + "\" lies outside the models folder\n";
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, file, nullptr);
}
bool noWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are never written\n";
    return false;
}
// Reports success without decoding anything, so an image does not make the load fail.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;  // textures come from the MeshRenderer's material
}

// Typed, bounds-checked access to the model's accessors. It holds a reference, so the model must
// outlive it.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : model_(m) {}

    // Element `i` of accessor `a` as `want` floats; false, with the reason kept, when it cannot be.
    bool floats(const tinygltf::Accessor& a, size_t i, int want, float* out) {
        const auto* at = element(a, i);
        if (!at) return false;
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != want)
            return fail("accessor \"" + a.name + "\" is not of " + std::to_string(want) + " floats");
        // Copied rather than read through a float pointer, since the bytes need not be aligned for
        // one.
        std::memcpy(out, at, sizeof(float) * static_cast<size_t>(want));
        return true;
    }
    bool index(const tinygltf::Accessor& a, size_t i, std::uint32_t& out) {
        const auto* at = element(a, i);
        if (!at) return false;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out = *at; return true;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, at, sizeof v);
                out = v;
                return true;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&out, at, sizeof out); return true;
            default: return fail("indices are not unsigned integers");
        }
    }
    // Keeps only the first reason, the one nearest the cause, and always returns false so that a
    // caller can return the call itself.
    bool fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }
    const std::string& error() const { return error_; }

private:
    // Address of element `i` in the raw buffer, or null with the reason kept. The indices from
    // accessor to view to buffer come from the file, so each is checked before use.
    const unsigned char* element(const tinygltf::Accessor& a, size_t i) {
        if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model_.bufferViews.size()) {
            fail("an accessor has no buffer view");
            return nullptr;
        }
        const auto& view = model_.bufferViews[static_cast<size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model_.buffers.size()) {
            fail("a buffer view names no buffer");
            return nullptr;
        }
        const auto& data = model_.buffers[static_cast<size_t>(view.buffer)].data;
        const size_t size =
            static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType))) *
            static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)));
        // A stride of 0 means tightly packed: for three floats the size is 12, so element 2 starts
        // 24 bytes in.
        const size_t stride = view.byteStride ? view.byteStride : size;
        const size_t at = view.byteOffset + a.byteOffset + i * stride;
        // The element's end must fit both the view and the bytes really loaded. In a 36-byte view
        // of 12-byte elements, element 2 ends at 36 and passes.
        if (i >= a.count || size == 0 || at + size > view.byteOffset + view.byteLength || at + size > data.size()) {
            fail("accessor \"" + a.name + "\" reaches past its buffer");
            return nullptr;
        }
        return data.data() + at;
    }
    const tinygltf::Model& model_;
    std::string error_;
};

// Null both when the attribute is absent and when its index is out of range; a caller that treats
// it as optional sees no difference.
const tinygltf::Accessor* accessorOf(const tinygltf::Model& m, const tinygltf::Primitive& p, const char* name) {
    const auto it = p.attributes.find(name);
    if (it == p.attributes.end() || it->second < 0 || static_cast<size_t>(it->second) >= m.accessors.size())
        return nullptr;
    return &m.accessors[static_cast<size_t>(it->second)];
}

// Appends one primitive's vertices and indices to `out`, moved by `place`. On failure it may leave
// part of them there, so the mesh is then not to be used.
bool addPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const Matrix& place, Reader& read,
                  MeshData& out) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return true;  // points and lines have no surface to draw
    const tinygltf::Accessor* positions = accessorOf(m, p, "POSITION");
    if (!positions) return read.fail("a primitive has no POSITION");
    const tinygltf::Accessor* normals = accessorOf(m, p, "NORMAL");
    const tinygltf::Accessor* uvs = accessorOf(m, p, "TEXCOORD_0");
    // Indices in the file count from the primitive's own first vertex. If 24 vertices are already
    // there, its index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (size_t i = 0; i < positions->count; ++i) {
        // Without normals every vertex faces up before placing; without texture coordinates all
        // sit at (0, 0).
        float pos[3], n[3] = {0, 1, 0}, uv[2] = {0, 0};
        if (!read.floats(*positions, i, 3, pos)) return false;
        if (normals && !read.floats(*normals, i, 3, n)) return false;
        if (uvs && !read.floats(*uvs, i, 2, uv)) return false;
        Vertex v{};
        for (int r = 0; r < 3; ++r) {
            v.position[r] =
                static_cast<float>(place[r] * pos[0] + place[4 + r] * pos[1] + place[8 + r] * pos[2] + place[12 + r]);
            // A normal is a direction, so the translation in place[12] to place[14] is left out.
            v.normal[r] = static_cast<float>(place[r] * n[0] + place[4 + r] * n[1] + place[8 + r] * n[2]);
        }
        // Scale in `place` changes the length, so it is brought back to 1. A zero normal stays
        // zero instead of being divided by zero.
        const float len = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
        for (float& c : v.normal) c = len > 0 ? c / len : 0;
        v.uv[0] = uv[0];
        v.uv[1] = uv[1];
        out.vertices.push_back(v);
    }
    const auto count = static_cast<std::uint32_t>(positions->count);
    if (p.indices < 0) {
        // Without indices each three vertices in a row form a triangle. Leftovers are dropped: 7
        // vertices give two triangles.
        for (std::uint32_t i = 0; i + 2 < count; i += 3)
            out.indices.insert(out.indices.end(), {base + i, base + i + 1, base + i + 2});
        return true;
    }
    if (static_cast<size_t>(p.indices) >= m.accessors.size())
        return read.fail("a primitive's indices name no accessor");
    const auto& indices = m.accessors[static_cast<size_t>(p.indices)];
    // Rounded down to whole triangles: of 8 indices, 6 are read.
    for (size_t i = 0; i < indices.count - indices.count % 3; ++i) {
        std::uint32_t v = 0;
        if (!read.index(indices, i, v)) return false;
        // Checked before `base` is added; afterwards a bad index could land unnoticed on another
        // primitive's vertex.
        if (v >= count) return read.fail("an index names vertex " + std::to_string(v) + " of " + std::to_string(count));
        out.indices.push_back(base + v);
    }
    return true;
}

// Adds a node's mesh and then its children, stopping at the first failure. A mesh named by several
// nodes is written out once for each, with that node's placement.
bool addNode(const tinygltf::Model& m, int node, const Matrix& parent, Reader& read, MeshData& out, int depth) {
    if (node < 0 || static_cast<size_t>(node) >= m.nodes.size())
        return read.fail("a scene names node " + std::to_string(node) + ", which does not exist");
    // Roots are at depth 0, so 64 still passes and 65 fails. Without a limit, a node that is its
    // own descendant would recurse until the stack ran out.
    if (depth > 64) return read.fail("the node tree is more than 64 deep (a cycle?)");
    const tinygltf::Node& n = m.nodes[static_cast<size_t>(node)];
    // The parent stands on the left, so the node's own placement acts first and its ancestors'
    // after it.
    const Matrix place = multiply(parent, nodeMatrix(n));
    if (n.mesh >= 0) {
        if (static_cast<size_t>(n.mesh) >= m.meshes.size()) return read.fail("node \"" + n.name + "\" names no mesh");
        for (const auto& p : m.meshes[static_cast<size_t>(n.mesh)].primitives)
            if (!addPrimitive(m, p, place, read, out)) return false;
    }
    for (int child : n.children)
        if (!addNode(m, child, place, read, out, depth + 1)) return false;
    return true;
}

}  // namespace

// Gives the mesh, or a message starting with the model's path. Loader warnings are collected but
// not reported.
std::variant<MeshData, std::string> readGltfModel(const fs::path& file, const fs::path& allowedFolder) {
    std::error_code ec;
    Fence fence{fs::weakly_canonical(allowedFolder, ec)};
    tinygltf::TinyGLTF loader;
    // The loader keeps the address of `fence`, which therefore has to live until loading is done.
    loader.SetFsCallbacks({&fencedExists, &plainPath, &fencedRead, &noWrite, &fence});
    loader.SetImageLoader(&skipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const std::string where = "model " + file.string() + ": ";
    if (!fence.inside(file.string())) return where + "lies outside the models folder";
    if (!loader.LoadASCIIFromFile(&model, &err, &warn, file.string()))
        return where +
               (err.empty() ? std::string("not a glTF 2.0 file") : err.substr(0, err.find_last_not_of('\n') + 1));
    MeshData mesh;
    Reader read(model);
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A negative default means the file names none, and the first scene is used.
        const size_t scene = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (scene >= model.scenes.size()) return where + "its default scene does not exist";
        roots = model.scenes[scene].nodes;
    } else {
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(static_cast<int>(i));
    }
    for (int root : roots)
        if (!addNode(model, root, identity(), read, mesh, 0)) return where + read.error();
    // A file holding only points or lines ends here too, since addPrimitive passes over them
    // without an error.
    if (mesh.indices.empty()) return where + "holds no triangles";
    return mesh;
}

}  // namespace br::app::render
