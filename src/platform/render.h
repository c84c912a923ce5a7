// How an object is drawn, as game code sees it: its renderer's own material, and the quality
// settings that hold for the whole game.
#pragma once

#include <string_view>

#include "platform/scene.h"

namespace br {

// A texture offset in texture widths and heights.
struct TextureOffset {
    float u = 0, v = 0;
    friend bool operator==(TextureOffset a, TextureOffset b) = default;
};

class Renderer : public Component {
public:
    static constexpr const char* kTypeName = "Renderer";
    // The offset of a texture property of this object's own copy of its material, so objects that
    // share a material do not move together. "_MainTex" is the base texture; the runtime draws no
    // other, and setting one writes a diagnostic line and changes nothing.
    virtual void setTextureOffset(std::string_view property, TextureOffset offset) = 0;
    virtual TextureOffset textureOffset(std::string_view property) const = 0;
};

// Quality settings for the whole game. They outlive scene loads, as a player's settings would.
struct RenderSettings {
    // Metres from the camera up to which shadows are drawn.
    inline static float shadowDistance = 150;
};

}  // namespace br
