// Preferences saved in an SQLite database in the data directory: one row per key with its type,
// every write committed before it returns, so a process killed at any moment loses no returned write.
//
// A damaged database (not a database, failing its integrity check, or holding anything its format
// version does not list) is moved aside into a folder whose name says when, reported in one
// diagnostic line, and the store starts empty as on a fresh install.
//
// A database that can be read but not written (a read-only file or folder, something in the way of
// its write-ahead log, another process holding the lock, a full disk) still gives the game what it
// holds: its values are read into memory and every write from then on lands there, so the game reads
// back what it wrote for the rest of the run. One diagnostic line names the cause and the fix.
// Failures are never thrown.
#pragma once

#include <filesystem>
#include <functional>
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
    // outlive this object.
    SqlitePreferences(const std::filesystem::path& dataDir, IDeviceLog& log);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;
    int AddInt(std::string_view key, int delta) override;
    bool TakeInt(std::string_view key, int amount) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;

    const std::filesystem::path& databasePath() const { return path_; }
    // False once values are kept in memory only and last as long as this object.
    bool persistent() const { return persistent_; }

private:
    enum class Outcome { Ready, ReadOnly, Damaged, Failed };
    struct OpenStatus {
        Outcome outcome;
        std::string reason;
        std::string fix;  // for ReadOnly and Failed: what the player can do about it
    };

    OpenStatus open(const std::filesystem::path& file);
    OpenStatus checkExisting(bool& fresh);
    OpenStatus failure(int code, const std::string& what);
    OpenStatus cannotWrite(int code, const std::string& what);
    OpenStatus readCopy();
    void startInMemory(const OpenStatus& why);
    bool keepInMemory(bool* valuesRead = nullptr);
    bool prepareStatements();
    int query(const char* sql, std::string& firstValue);
    void close();

    std::optional<PreferenceValue> lookup(std::string_view key);
    int lookupInto(std::string_view key, std::optional<PreferenceValue>& value);
    // What a read-modify-write makes of the stored integer: the value to write, or none to leave it.
    using IntChange = std::function<std::optional<int>(int stored)>;
    int changeInOneTransaction(std::string_view key, const IntChange& change, std::optional<int>& result);
    // The change as one transaction, made again in memory if the file refuses the write; true when it
    // landed (or left the value as it was). `result` is what the change made of the value.
    bool changeInt(std::string_view key, const IntChange& change, std::optional<int>& result);
    std::optional<PreferenceValue> currentRowValue(std::string_view key);
    int bindAndStep(std::string_view key, const PreferenceValue& value);
    void store(std::string_view key, const PreferenceValue& value);
    void reportError(const std::string& what, int code);
    void switchToMemory(const std::string& what, int code);

    IDeviceLog& log_;
    std::filesystem::path path_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace br
