// A field's rule in words, as the scene checker's messages and the class reference write it.
#pragma once

#include <optional>
#include <string>

#include "platform/describe.h"

namespace br::engine {

// A number as short as it reads back exactly: 4, 0.5, -31, 1e+30.
std::string numberText(double value);

// "4 or 6", "0, 1 or 2", "0 to 31", "0 or more"; empty for a rule that only describes.
std::string allowedValues(const FieldRule& rule);

// "out of range: allowed 4 or 6, got 5", or nothing when the rule allows the value.
std::optional<std::string> outOfRange(const FieldRule& rule, double value);

}  // namespace br::engine
