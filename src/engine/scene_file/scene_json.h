// JSON as the scene loader reads it, and the words its messages use for JSON values. Internal to
// the loader: nothing outside src/engine/scene_file includes this header.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene_file/json_document.h"

namespace br::engine::scene_file {

// "a string", "an array", "2.5 (a number with a fraction)" ...: what a value is, for messages.
std::string describeJson(const Json& value);

// The value as it is written, cut short when long.
std::string shortDump(const Json& value);

}  // namespace br::engine::scene_file
