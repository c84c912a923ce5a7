// What a preferences store keeps per key: one value of one of three types. Shared by the SQLite
// store and its in-memory twin so both read, and complain about, values the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/device_log.h"

namespace br {

// The alternatives are in PreferenceType order.
using PreferenceValue = std::variant<int, float, std::string>;

enum class PreferenceType { Int = 0, Float = 1, String = 2 };

// "int", "float" or "string": the names kept in the database and used in diagnostics.
std::string_view preferenceTypeName(PreferenceType type);
std::optional<PreferenceType> preferenceTypeFromName(std::string_view name);

inline PreferenceType typeOf(const PreferenceValue& value) { return static_cast<PreferenceType>(value.index()); }

// A key as diagnostics show it: in double quotes, with quotes, backslashes and control characters
// escaped so that any key stays on one line.
std::string quotedKey(std::string_view key);

// The diagnostic for reading `key` as `asked` while it holds a value of type `stored`.
std::string typeMismatchLine(std::string_view key, PreferenceType stored, PreferenceType asked);

// `stored + delta`, held to the range of int instead of wrapping: a balance at the top stays there.
int clampedSum(int stored, int delta);

// The value of `stored` as a T, or T's missing value (0, 0.0f, "") when there is none. A value of
// another type also reads as missing and writes one diagnostic line to `log` when there is one.
template <class T>
T readPreference(std::string_view key, const PreferenceValue* stored, IDeviceLog* log) {
    if (stored == nullptr) return T{};
    if (const T* value = std::get_if<T>(stored)) return *value;
    if (log != nullptr) {
        constexpr auto asked = static_cast<PreferenceType>(PreferenceValue(T{}).index());
        log->diagnostic(typeMismatchLine(key, typeOf(*stored), asked));
    }
    return T{};
}

}  // namespace br
