// The values scenario steps take and print: whole numbers, numbers, true/false and quoted texts.
#pragma once

#include <optional>
#include <string>

namespace br::app::scenario {

// The whole word as a value, or nullopt when any of it is left over.
std::optional<int> parseInt(const std::string& s);
std::optional<float> parseFloat(const std::string& s);
std::optional<bool> parseBool(const std::string& s);

std::string quote(const std::string& s);
// Six significant digits at most, no trailing zeros ("0.5", "1").
std::string formatFloat(float v);

}  // namespace br::app::scenario
