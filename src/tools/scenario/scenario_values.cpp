/*
 * Converts step words to values and back; a parser refuses a word it cannot use up entirely, such
 * as "12x".
 */
#include "tools/scenario/scenario_values.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace br::app::scenario {

std::optional<int> parseInt(const std::string& s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A number too large for int sets `ec` and is refused too.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(const std::string& s) {
    // On an empty word strtof stops where it began, which the check below would accept as 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

std::string quote(const std::string& s) { return "\"" + s + "\""; }

std::string formatFloat(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace br::app::scenario
