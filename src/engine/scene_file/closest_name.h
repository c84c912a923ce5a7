// Suggestions for misspelt names in messages: ` (did you mean "isTrigger"?)`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace br::engine::scene_file {

// The suffix naming the candidate closest to `wrong`, or "" when none is close.
std::string didYouMean(std::string_view wrong, const std::vector<std::string>& candidates);

}  // namespace br::engine::scene_file
