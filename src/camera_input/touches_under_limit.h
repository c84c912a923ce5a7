// The touches a poller walks each frame: the first `limit` of the frame's touches, skipping any
// finger numbered at or above the limit (a third finger laid down while two are held is ignored,
// even when an earlier one has lifted and it sits among the first two).
#pragma once

#include <algorithm>

#include "platform/input.h"

namespace br {

template <class OnTouch>
void forEachTouchUnderLimit(const IInput& input, int limit, OnTouch&& onTouch) {
    const int walked = std::min(input.touchCount(), limit);
    for (int i = 0; i < walked; ++i) {
        const Touch t = input.touch(i);
        if (t.fingerId >= limit) continue;
        onTouch(t);
    }
}

}  // namespace br
