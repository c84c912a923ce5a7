// Draws its object as a mesh with a material: a built-in primitive or a glTF 2.0 model from
// content/models/, a base colour (its alpha makes the object translucent), a texture from
// content/models/ in PNG, an emissive colour, and a per-object offset of the base texture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene_file/content_path.h"
#include "platform/render.h"
#include "platform/types.h"

namespace br::engine {

// Models: content/models/<name>.gltf; textures: content/models/<name>.png.
inline constexpr ContentFolder kModelFiles{"models", ".gltf"};
inline constexpr ContentFolder kTextureFiles{"models", ".png"};

// Built-in primitives, each filling the unit cube (-0.5..0.5) centred on its object, so the object's
// scale gives its size: cylinder and capsule stand along Y (the capsule half as wide as high), the plane lies at y = 0
// facing +Y, and the wedge is a ramp rising from its -Z edge to its +Z face.
enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Plane, Wedge };

// The primitive a scene names by "box", "cylinder", "sphere", "capsule", "plane" or "wedge".
std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name);
inline constexpr std::string_view kPrimitiveMeshNames = "box, cylinder, sphere, capsule, plane, wedge";

class MeshRenderer final : public Renderer {
public:
    BR_COMPONENT_TYPE("MeshRenderer")
    void describe(Describer& d) override {
        d.field("mesh", mesh);
        d.contentPath("model", model, kModelFiles);
        d.field("color", color);
        d.contentPath("texture", texture, kTextureFiles);
        d.field("emissive", emissive);
        d.field("castShadows", castShadows);
    }
    void Awake() override;
    void setTextureOffset(std::string_view property, TextureOffset offset) override;
    TextureOffset textureOffset(std::string_view property) const override;

    std::string mesh = "box";  // a primitive, used when `model` is empty
    std::string model;         // a glTF file under content/models/, without ".gltf"
    Color color;               // base colour; alpha below 1 draws the object translucent
    std::string texture;       // a PNG under content/models/, without ".png"; empty: none
    Color emissive{0, 0, 0, 1};
    // Off for markers that float over what they mark (the guidance arrow over the bus's roof),
    // whose shadow would only be a dark blotch on it.
    bool castShadows = true;

    // The primitive drawn: the named one, or a box when the name is unknown (said once at Awake).
    PrimitiveMesh primitive() const { return primitive_; }

private:
    PrimitiveMesh primitive_ = PrimitiveMesh::Box;
    TextureOffset mainTextureOffset_;
};

}  // namespace br::engine
