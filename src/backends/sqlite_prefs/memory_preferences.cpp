/*
 * Keeps typed preferences in a map, with reads going through find and readPreference and writes
 * through store.
 */
#include "backends/sqlite_prefs/memory_preferences.h"

#include <utility>

namespace br {

const PreferenceValue* MemoryPreferences::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Assigning replaces the type along with the value, so a key that held a string can become an int.
void MemoryPreferences::store(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

int MemoryPreferences::GetInt(std::string_view key) { return readPreference<int>(key, find(key), log_); }

void MemoryPreferences::SetInt(std::string_view key, int value) { store(key, value); }

int MemoryPreferences::AddInt(std::string_view key, int delta) {
    // A missing or mistyped key counts as 0 here, so adding 5 to it stores the int 5.
    const int sum = clampedSum(GetInt(key), delta);
    store(key, sum);
    return sum;
}

bool MemoryPreferences::TakeInt(std::string_view key, int amount) {
    const int balance = GetInt(key);
    // A negative amount would raise the balance, so it is refused. With a balance of 5, taking 7
    // changes nothing and taking 5 leaves 0.
    if (amount < 0 || balance < amount) return false;
    store(key, balance - amount);
    return true;
}

float MemoryPreferences::GetFloat(std::string_view key) { return readPreference<float>(key, find(key), log_); }

void MemoryPreferences::SetFloat(std::string_view key, float value) { store(key, value); }

std::string MemoryPreferences::GetString(std::string_view key) {
    return readPreference<std::string>(key, find(key), log_);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void MemoryPreferences::DeleteAll() { values_.clear(); }

}  // namespace br
