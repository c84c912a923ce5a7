// The driving line's geometry, which play also reads (back on the road, a missed checkpoint),
// under the names the drive tools have always used.
#pragma once

#include "route/line_path.h"

namespace br::app {

using br::LinePath;
using br::LinePlace;

}  // namespace br::app
