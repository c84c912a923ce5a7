/*
 * Builds command-line validators that hold a numeric option within bounds, both ends of which also
 * appear in the validator's description. The readers' problem text is returned as it is, because
 * CLI11 takes an empty string as acceptance.
 */
#include "app/command_line_numbers.h"

#include <charconv>

#include "app/number_checks.h"

namespace br::app {

namespace {
std::string fixed(double value) {
    // Fixed notation has no exponent, so the largest double needs 309 digits; the buffer leaves
    // room for that and a sign.
    char buffer[512];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}
}  // namespace

CLI::Validator wholeNumberIn(long long least, long long most) {
    return CLI::Validator(
        [least, most](std::string& text) {
            std::string problem;
            readWholeNumber(text, least, most, problem);
            return problem;
        },
        std::to_string(least) + " to " + std::to_string(most));
}

CLI::Validator finiteNumberIn(double least, double most) {
    return CLI::Validator(
        [least, most](std::string& text) {
            std::string problem;
            readFiniteNumber(text, least, most, problem);
            return problem;
        },
        fixed(least) + " to " + fixed(most));
}

}  // namespace br::app
