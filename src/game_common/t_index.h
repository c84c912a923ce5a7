// The game manager's cyclic index 0, 1, 2 derived from the level index.
#pragma once

namespace br {

// r = (levelNumber + 1) mod 3 with the remainder taking the sign of the dividend; 2 when r is 0,
// otherwise r - 1. For level numbers of 0 or more this is levelNumber mod 3.
constexpr int tIndexFor(int levelNumber) {
    const long long r = (static_cast<long long>(levelNumber) + 1) % 3;  // no overflow at the int limit
    return r == 0 ? 2 : static_cast<int>(r - 1);
}

}  // namespace br
