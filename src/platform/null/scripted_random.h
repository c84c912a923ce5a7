// Random values for tests: the draws it is given, in order, and says what it was asked.
#pragma once

#include <utility>
#include <vector>

#include "platform/random.h"

namespace br {

class ScriptedRandom final : public IRandom {
public:
    std::vector<int> draws;                  // the values still to give, first first
    std::vector<std::pair<int, int>> asked;  // every range asked for, oldest first

    // The next draw; the range's minimum once the draws run out, or for a draw outside the range,
    // so the answer keeps IRandom's promise.
    int Range(int minInclusive, int maxExclusive) override {
        asked.emplace_back(minInclusive, maxExclusive);
        if (draws.empty()) return minInclusive;
        const int draw = draws.front();
        draws.erase(draws.begin());
        return draw >= minInclusive && draw < maxExclusive ? draw : minInclusive;
    }
};

}  // namespace br
