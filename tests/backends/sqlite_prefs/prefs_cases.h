// Keys and values that stress a preferences store: extremes of each type, float specials, empty and
// non-ASCII strings, quotes and SQL-looking text in keys and values. Shared by the store tests.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/preference_value.h"
#include "platform/preferences.h"

namespace br::prefs_test {

struct PrefCase {
    std::string key;
    PreferenceValue value;
};

inline std::vector<PrefCase> edgeCases() {
    using F = std::numeric_limits<float>;
    using namespace std::string_literals;
    return {
        {"Level", 0},
        {"level", 7},  // keys are case-sensitive
        {"TotalCoins", 200},
        {"Negative", -1},
        {"IntMax", INT_MAX},
        {"IntMin", INT_MIN},
        {"Buy10", 1},
        {"Volume", 0.75f},
        {"FloatOne", 1.0f},
        {"FloatTenth", 0.1f},
        {"FloatNegativeZero", -0.0f},
        {"FloatMax", F::max()},
        {"FloatLowest", F::lowest()},
        {"FloatMin", F::min()},
        {"FloatDenormal", F::denorm_min()},
        {"FloatInfinity", F::infinity()},
        {"FloatMinusInfinity", -F::infinity()},
        {"FloatNaN", F::quiet_NaN()},
        {"NotificationTime", "2026-12-23T01:02:03.0000000+01:00"s},
        {"EmptyString", ""s},
        {"Unicode", "Ünïcødé 🚌 バス"s},
        {"Quotes", "it's \"quoted\""s},
        {"SqlLooking", "'); DELETE FROM preferences; --"s},
        {"Newline", "line one\nline two"s},
        {"EmbeddedNul", "before\0after"s},
        {"Long", std::string(100'000, 'x')},
        {"key's \"quoted\"", 42},
        {"' OR '1'='1", 43},
        {"ключ", "значение"s},
        {"", 44},  // the empty key is a key like any other
        {"nul\0key"s, 45},
    };
}

inline void writeValue(IPreferences& prefs, const PrefCase& c) {
    if (const int* i = std::get_if<int>(&c.value)) prefs.SetInt(c.key, *i);
    if (const float* f = std::get_if<float>(&c.value)) prefs.SetFloat(c.key, *f);
    if (const std::string* s = std::get_if<std::string>(&c.value)) prefs.SetString(c.key, *s);
}

// Reads the case back with its own type; floats must come back bit for bit (any NaN for a NaN).
inline void expectValue(IPreferences& prefs, const PrefCase& c) {
    SCOPED_TRACE("key " + quotedKey(c.key));
    if (const int* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(prefs.GetInt(c.key), *i);
    }
    if (const float* f = std::get_if<float>(&c.value)) {
        const float read = prefs.GetFloat(c.key);
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(read)) << read;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(*f)) << read << " vs " << *f;
        }
    }
    if (const std::string* s = std::get_if<std::string>(&c.value)) {
        EXPECT_EQ(prefs.GetString(c.key), *s);
    }
}

}  // namespace br::prefs_test
