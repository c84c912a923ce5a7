// Which collision layers (0..31) meet: symmetric, every pair on by default.
#pragma once

#include <array>
#include <cstdint>

namespace br {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix() { rows_.fill(~std::uint32_t{0}); }

    // Throws std::invalid_argument naming a layer outside 0..31.
    void set(int a, int b, bool collide);
    bool collide(int a, int b) const;

    // The bits of every layer that `layer` meets, as a broadphase mask.
    std::uint32_t mask(int layer) const;
    static std::uint32_t group(int layer);

    static void check(int layer, const char* what);

private:
    std::array<std::uint32_t, kLayers> rows_;
};

}  // namespace br
