// CLI11 checks for every number the command line takes: a value refused by number_checks.h stops
// the program with a message naming the option, the value and the range, before anything runs.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace br::app {

CLI::Validator wholeNumberIn(long long least, long long most);
CLI::Validator finiteNumberIn(double least, double most);

// A size in pixels typed as WIDTHxHEIGHT ("1920x1080"), each side a whole number from `least` to
// `most`; else nullopt with `problem` set: "\"1920x10\": the height \"10\" is out of range; give a
// whole number from 320 to 16384".
struct TypedSize {
    long long width = 0, height = 0;
};
std::optional<TypedSize> readSize(std::string_view text, long long least, long long most, std::string& problem);
CLI::Validator sizeIn(long long least, long long most);

}  // namespace br::app
