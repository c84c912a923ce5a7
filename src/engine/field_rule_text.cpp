/*
 * Puts numbers and field rules into words. outOfRange() builds its message from the other two
 * functions, so a refused value and the allowed ones are written alike.
 */
#include "engine/field_rule_text.h"

#include <charconv>

namespace br::engine {

std::string numberText(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

std::string allowedValues(const FieldRule& rule) {
    // Choices take precedence over bounds.
    if (rule.choiceCount() > 0) {
        std::string text;
        for (std::size_t i = 0; i < rule.choiceCount(); ++i) {
            // The last choice is joined by "or" and earlier ones by commas: 0, 1, 2 gives "0, 1 or
            // 2", and a single choice stands alone.
            if (i > 0) text += i + 1 == rule.choiceCount() ? " or " : ", ";
            text += std::to_string(rule.choice(i));
        }
        return text;
    }
    if (rule.hasLowest() && rule.hasHighest()) return numberText(rule.lowest()) + " to " + numberText(rule.highest());
    if (rule.hasLowest()) return numberText(rule.lowest()) + " or more";
    return {};
}

std::optional<std::string> outOfRange(const FieldRule& rule, double value) {
    if (rule.allows(value)) return std::nullopt;
    return "out of range: allowed " + allowedValues(rule) + ", got " + numberText(value);
}

}  // namespace br::engine
