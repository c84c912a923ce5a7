// The samples of a decoded clip, shared between the main thread and the mixing thread.
#pragma once

#include <memory>
#include <vector>

namespace br {

using ClipSamples = std::shared_ptr<const std::vector<float>>;

}  // namespace br
