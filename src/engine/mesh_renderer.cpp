/*
 * Settles which primitive a renderer draws and keeps the offset of its one texture property.
 * Awake() looks the mesh name up once and stores the result, so a name changed later has no effect
 * on primitive() until Awake() runs again. Names that are not recognised are reported to the log
 * and never stop the object.
 */
#include "engine/mesh_renderer.h"

#include <array>
#include <utility>

#include "platform/runtime.h"

namespace br::engine {

namespace {
constexpr std::string_view kMainTexture = "_MainTex";
}

std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 6> kNames{{
        {"box", PrimitiveMesh::Box},
        {"cylinder", PrimitiveMesh::Cylinder},
        {"sphere", PrimitiveMesh::Sphere},
        {"capsule", PrimitiveMesh::Capsule},
        {"plane", PrimitiveMesh::Plane},
        {"wedge", PrimitiveMesh::Wedge},
    }};
    // The match is exact, including case: "Box" finds nothing.
    for (const auto& [n, mesh] : kNames)
        if (n == name) return mesh;
    return std::nullopt;
}

void MeshRenderer::Awake() {
    if (const auto named = primitiveMeshNamed(mesh)) {
        primitive_ = *named;
        return;
    }
    primitive_ = PrimitiveMesh::Box;
    // With a model set the primitive is not used, so a wrong mesh name is passed over without a
    // message.
    if (model.empty())
        runtime().services().log->diagnostic("MeshRenderer on " + gameObject().path() + ": mesh \"" + mesh +
                                             "\" is none of " + std::string(kPrimitiveMeshNames) + "; drawn as a box");
}

void MeshRenderer::setTextureOffset(std::string_view property, TextureOffset offset) {
    if (property != kMainTexture) {
        runtime().services().log->diagnostic("MeshRenderer on " + gameObject().path() + ": no texture property \"" +
                                             std::string(property) + "\" (only \"_MainTex\"); offset ignored");
        return;
    }
    mainTextureOffset_ = offset;
}

// Reading an unknown property gives a zero-argument default offset and, unlike setting one, logs
// nothing.
TextureOffset MeshRenderer::textureOffset(std::string_view property) const {
    return property == kMainTexture ? mainTextureOffset_ : TextureOffset{};
}

}  // namespace br::engine
