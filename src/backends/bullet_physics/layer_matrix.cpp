/*
 * Keeps one 32-bit row per layer, in which bit b of row a says whether a and b meet.
 */
#include "backends/bullet_physics/layer_matrix.h"

#include <stdexcept>
#include <string>

namespace br {

void LayerMatrix::check(int layer, const char* what) {
    if (layer < 0 || layer >= kLayers)
        throw std::invalid_argument(std::string("bullet physics: ") + what + ": layer " + std::to_string(layer) +
                                    " is outside 0..31");
}

void LayerMatrix::set(int a, int b, bool collide) {
    check(a, "layer matrix");
    check(b, "layer matrix");
    // Both rows change together to keep the matrix symmetric: set(2, 5, false) clears bit 5 of row
    // 2 and bit 2 of row 5.
    if (collide) {
        rows_[a] |= group(b);
        rows_[b] |= group(a);
    } else {
        rows_[a] &= ~group(b);
        rows_[b] &= ~group(a);
    }
}

bool LayerMatrix::collide(int a, int b) const {
    check(a, "layer matrix");
    check(b, "layer matrix");
    return (rows_[a] & group(b)) != 0;
}

std::uint32_t LayerMatrix::mask(int layer) const { return rows_[layer]; }

// Expects a layer already checked to be 0..31.
std::uint32_t LayerMatrix::group(int layer) { return std::uint32_t{1} << layer; }

}  // namespace br
