// CLI11 checks for every number the command line takes: a value refused by number_checks.h stops
// the program with a message naming the option, the value and the range, before anything runs.
#pragma once

#include <CLI/CLI.hpp>

namespace br::app {

CLI::Validator wholeNumberIn(long long least, long long most);
CLI::Validator finiteNumberIn(double least, double most);

}  // namespace br::app
