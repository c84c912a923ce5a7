// Reading a number that a person typed (on the command line, in a scenario file) with its range
// checked: a value that is not a plain decimal number, is not finite or lies outside what its use
// can take is refused with a message naming the value and the range, instead of overflowing a
// frame count further on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace br::app {

// The whole number `text` holds (decimal digits with an optional sign) when it lies from `least` to
// `most`; else nullopt with `problem` set: "\"1e3\" is not a whole number; give a whole number from 0
// to 100".
std::optional<long long> readWholeNumber(std::string_view text, long long least, long long most, std::string& problem);

// The finite decimal number `text` holds when it lies from `least` to `most`; else nullopt with
// `problem` set: "\"nan\" is not a finite number; give a number from 0 to 1000000000".
std::optional<double> readFiniteNumber(std::string_view text, double least, double most, std::string& problem);

}  // namespace br::app
