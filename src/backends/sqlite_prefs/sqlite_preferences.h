// Preferences saved in an SQLite database in the data directory: one row per key with its type,
// every write committed before it returns, so a process killed at any moment loses no returned write.
//
// A damaged database (not a database, failing its integrity check, or laid out differently) is moved
// aside under a name that says when, reported in one diagnostic line, and the store starts empty as
// on a fresh install. Failures while running are reported as diagnostic lines and never thrown.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sqlite_prefs/preference_value.h"
#include "platform/device_log.h"
#include "platform/preferences.h"

struct sqlite3;
struct sqlite3_stmt;

namespace br {

class SqlitePreferences final : public IPreferences {
public:
    static constexpr std::string_view kFileName = "preferences.sqlite3";

    // Opens (or creates) kFileName in `dataDir`, which must exist. `log` receives diagnostics and must
    // outlive this object. Never throws for a bad or unreadable file: when the file cannot be used at
    // all, one diagnostic line says so and values are kept in memory for this run (persistent() false).
    SqlitePreferences(const std::filesystem::path& dataDir, IDeviceLog& log);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;

    const std::filesystem::path& databasePath() const { return path_; }
    // False when the database file could not be used and values last only as long as this object.
    bool persistent() const { return persistent_; }

private:
    enum class Outcome { Ready, Damaged, Failed };
    struct OpenStatus {
        Outcome outcome;
        std::string reason;
        std::string fix;  // for Failed: what the player can do about it
    };

    OpenStatus open(const std::string& filename);
    OpenStatus checkExisting(bool& fresh);
    OpenStatus failure(int code, const std::string& what);
    int query(const char* sql, std::string& firstValue);
    void close();

    std::optional<PreferenceValue> lookup(std::string_view key);
    std::optional<PreferenceValue> currentRowValue(std::string_view key);
    bool beginWrite(std::string_view key, PreferenceType type);
    void finishWrite(std::string_view key);
    void reportError(const std::string& what, int code);

    IDeviceLog& log_;
    std::filesystem::path path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace br
