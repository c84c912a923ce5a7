/*
 * Reads numbers typed by a person and explains each refusal in words. Both readers drop a leading
 * plus, parse with from_chars, demand that the whole text was used and then check the range, with
 * both ends allowed. On success problem is left untouched.
 */
#include "session/number_checks.h"

#include <charconv>
#include <cmath>

namespace br::app {

namespace {

std::string quoted(std::string_view text) {
    std::string q(1, '"');
    q += text;
    q += '"';
    return q;
}

// 1000000000 rather than 1e+09 or 1000000000.000000, 0.5 rather than 0.500000.
std::string shortest(double value) {
    // Fixed notation writes out every digit: the largest double has 309 before the point, and tiny
    // ones need somewhat over 320 characters, so 512 is enough.
    char buffer[512];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
    return std::string(buffer, end);
}

// from_chars takes no leading '+', which a person may well write.
std::string_view withoutPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" and a lone "+" are kept as they are and fail to parse.
    return text.size() > 1 && text.front() == '+' && text[1] != '-' ? text.substr(1) : text;
}

}  // namespace

std::optional<long long> readWholeNumber(std::string_view text, long long least, long long most, std::string& problem) {
    const std::string range = "give a whole number from " + std::to_string(least) + " to " + std::to_string(most);
    const std::string_view digits = withoutPlus(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The number does not fit a long long at all, so value was never set and cannot be
        // compared with the range.
        problem = quoted(text) + " is out of range; " + range;
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
        // Covers empty text and leftovers: "12px" parses as 12 but stops at the "p".
        problem = quoted(text) + " is not a whole number; " + range;
    } else if (value < least || value > most) {
        problem = quoted(text) + " is out of range; " + range;
    } else {
        return value;
    }
    return std::nullopt;
}

std::optional<double> readFiniteNumber(std::string_view text, double least, double most, std::string& problem) {
    const std::string range = "give a number from " + shortest(least) + " to " + shortest(most);
    const std::string_view digits = withoutPlus(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Too large for a double, or too close to 0 to be told apart from it: neither is a value anyone means.
    if (ec == std::errc::result_out_of_range) {
        problem = quoted(text) + " is out of range; " + range;
    } else if (ec != std::errc() || end != digits.data() + digits.size()) {
        problem = quoted(text) + " is not a number; " + range;
    } else if (!std::isfinite(value)) {
        // from_chars accepts "inf" and "nan". NaN has to be caught before the range check, since
        // both comparisons are false for it and it would pass.
        problem = quoted(text) + " is not a finite number; " + range;
    } else if (value < least || value > most) {
        problem = quoted(text) + " is out of range; " + range;
    } else {
        return value;
    }
    return std::nullopt;
}

}  // namespace br::app
