#include "backends/system/seeded_random.h"

namespace br {

// The mapping from the engine's 32-bit outputs to the range is our own rather than
// std::uniform_int_distribution, whose algorithm differs between standard libraries: a seed must
// give the same game on every build. Rejection keeps the draw exactly uniform.
int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    constexpr std::uint64_t kOutputs = std::uint64_t{1} << 32;  // mt19937 yields 32-bit values
    const std::uint64_t limit = kOutputs - kOutputs % span;     // largest multiple of span
    std::uint64_t draw = 0;
    do {
        draw = static_cast<std::uint64_t>(engine_());
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

}  // namespace br
