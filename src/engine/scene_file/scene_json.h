// JSON as the scene loader reads it, and the words its messages use for JSON values. Internal to
// the loader: nothing outside src/engine/scene_file includes this header.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace br::engine::scene_file {

// Objects keep their keys in file order, so problems are reported in the order they appear.
using Json = nlohmann::ordered_json;

// "a string", "an array", "2.5 (a number with a fraction)" ...: what a value is, for messages.
std::string describeJson(const Json& value);

// The value as it is written, cut short when long.
std::string shortDump(const Json& value);

// Parses `text`; on failure returns false and sets `error` to "bad JSON at line L, column C: ...".
bool parseJson(std::string_view text, Json& out, std::string& error);

}  // namespace br::engine::scene_file
