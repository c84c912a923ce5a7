/*
 * Turns the number and size readers into checks for command-line options, so an option is refused
 * with the same wording the reader gives. A check only judges the text and drops the value read.
 */
#include "session/command_line_numbers.h"

#include <charconv>
#include <utility>

#include "session/number_checks.h"

namespace br::app {

namespace {
std::string fixed(double value) {
    // Room for any finite double in fixed notation: the largest has 309 digits before the point,
    // the smallest some 324 after it.
    char buffer[512];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

// A check that refuses a value with the problem `read(text, problem)` finds in it, if any.
template <class Read>
CLI::Validator refusedBy(Read read, std::string description) {
    // An empty string tells CLI11 that the value is accepted, so a reader must leave the problem
    // empty on success.
    return CLI::Validator(
        [read](std::string& text) {
            std::string problem;
            read(text, problem);
            return problem;
        },
        std::move(description));
}
}  // namespace

CLI::Validator wholeNumberIn(long long least, long long most) {
    // The bounds are captured by copy because the check runs after this function has returned.
    return refusedBy(
        [=](const std::string& text, std::string& problem) { readWholeNumber(text, least, most, problem); },
        std::to_string(least) + " to " + std::to_string(most));
}

CLI::Validator finiteNumberIn(double least, double most) {
    return refusedBy(
        [=](const std::string& text, std::string& problem) { readFiniteNumber(text, least, most, problem); },
        fixed(least) + " to " + fixed(most));
}

std::optional<TypedSize> readSize(std::string_view text, long long least, long long most, std::string& problem) {
    const std::string shown = "\"" + std::string(text) + "\"";
    // Only a small 'x' separates the sides: "1920x1080" splits at 4 into "1920" and "1080". A
    // second 'x' stays in the height's text.
    const auto by = text.find('x');
    if (by == std::string_view::npos) {
        problem = shown + " is not a size; give WIDTHxHEIGHT, each a whole number from " + std::to_string(least) +
                  " to " + std::to_string(most) + ", as 1920x1080";
        return std::nullopt;
    }
    std::string sideProblem;
    const auto width = readWholeNumber(text.substr(0, by), least, most, sideProblem);
    // The width is judged first, so when both sides are wrong only the width is reported.
    if (!width) {
        problem = shown + ": the width " + sideProblem;
        return std::nullopt;
    }
    const auto height = readWholeNumber(text.substr(by + 1), least, most, sideProblem);
    if (!height) {
        problem = shown + ": the height " + sideProblem;
        return std::nullopt;
    }
    return TypedSize{*width, *height};
}

CLI::Validator sizeIn(long long least, long long most) {
    return refusedBy([=](const std::string& text, std::string& problem) { readSize(text, least, most, problem); },
                     "WIDTHxHEIGHT, each " + std::to_string(least) + " to " + std::to_string(most));
}

}  // namespace br::app
