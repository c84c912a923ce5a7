// Random integers from a seeded Mersenne Twister, reproducible for a given seed.
#pragma once

#include <cstdint>
#include <random>

#include "platform/random.h"

namespace br {

class SeededRandom : public IRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // minInclusive when the range is empty (maxExclusive <= minInclusive), otherwise uniform in
    // [minInclusive, maxExclusive).
    int Range(int minInclusive, int maxExclusive) override;

private:
    std::mt19937 engine_;
};

}  // namespace br
