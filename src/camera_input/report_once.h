// A behaviour whose reference is not set skips its step every frame but says so only once, so a
// broken scene is named in the log without flooding it.
#pragma once

#include <string_view>

#include "game_common/scene_checks.h"

namespace br {

class ReportOnce {
public:
    void operator()(const Component& who, std::string_view what) {
        if (said_) return;
        said_ = true;
        reportProblem(who, what);
    }

private:
    bool said_ = false;
};

}  // namespace br
