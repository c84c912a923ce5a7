// Preferences kept in memory for the life of the object: the twin of the SQLite store for tests and
// headless runs that must not touch the disk. Same semantics, nothing saved.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "backends/sqlite_prefs/preference_value.h"
#include "platform/device_log.h"
#include "platform/preferences.h"

namespace br {

class MemoryPreferences final : public IPreferences {
public:
    // `log`, when given, receives the diagnostic of a read with the wrong type; it must outlive this.
    explicit MemoryPreferences(IDeviceLog* log = nullptr) : log_(log) {}

    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    int AddInt(std::string_view key, int delta) override;
    bool TakeInt(std::string_view key, int amount) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;

private:
    const PreferenceValue* find(std::string_view key) const;
    void store(std::string_view key, PreferenceValue value);

    IDeviceLog* log_;
    std::map<std::string, PreferenceValue, std::less<>> values_;
};

}  // namespace br
