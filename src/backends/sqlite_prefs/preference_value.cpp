/*
 * Converts preference types to names and back, and supplies the diagnostic text and the bounded
 * addition. The mismatch line is put together from the type names and the escaped key.
 */
#include "backends/sqlite_prefs/preference_value.h"

#include <algorithm>
#include <limits>

#include <cstdio>

namespace br {

std::string_view preferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int: return "int";
        case PreferenceType::Float: return "float";
        case PreferenceType::String: return "string";
    }
    return "unknown";
}

// Compares against preferenceTypeName, so both directions share one set of names. The match is
// exact: "Int" gives nullopt.
std::optional<PreferenceType> preferenceTypeFromName(std::string_view name) {
    for (PreferenceType type : {PreferenceType::Int, PreferenceType::Float, PreferenceType::String}) {
        if (preferenceTypeName(type) == name) return type;
    }
    return std::nullopt;
}

std::string quotedKey(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test; as
        // unsigned they stay unescaped, while a tab becomes \x09.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string typeMismatchLine(std::string_view key, PreferenceType stored, PreferenceType asked) {
    // Indexed by the enum value, so the order must follow PreferenceType: Float is 1 and picks
    // "0.0".
    static constexpr std::string_view kMissing[] = {"0", "0.0", "an empty string"};
    std::string line = "preferences: key ";
    line += quotedKey(key);
    line += " is stored as ";
    line += preferenceTypeName(stored);
    line += " but was read as ";
    line += preferenceTypeName(asked);
    line += "; reading ";
    line += kMissing[static_cast<int>(asked)];
    line += " instead";
    return line;
}

int clampedSum(int stored, int delta) {
    // Overflow in int is undefined, so the sum is taken in long long: 2147483647 + 5 gives
    // 2147483652, which is clamped to 2147483647.
    const long long sum = static_cast<long long>(stored) + delta;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace br
