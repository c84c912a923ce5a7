// Random integers.
#pragma once

namespace br {

class IRandom {
public:
    virtual ~IRandom() = default;
    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

}  // namespace br
