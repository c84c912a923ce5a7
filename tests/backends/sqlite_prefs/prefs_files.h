// Looking at preference files behind the store's back: a plain SQLite connection, file bytes, folder
// listings, and a set of saved values with recent ones still only in the write-ahead log.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br::prefs_test {

namespace fs = std::filesystem;

// A plain SQLite connection, for looking at or preparing a database file behind the store's back.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    }
    ~RawDb() { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }
    // Every row, its columns joined by '|'.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                if (i) row += '|';
                row += text ? text : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(statement);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// How diagnostics show a path.
inline std::string inQuotes(const std::string& text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

inline std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The values savedWithRecentValuesInLog leaves: "Level" and "Volume" folded into the database file,
// "TotalCoins" and "CarSelected" written later and still only in its write-ahead log.
struct SavedValues {
    int level = 2;
    float volume = 0.5f;
    int totalCoins = 700;
    int carSelected = 3;
};

// Saves SavedValues in `dir` the way a game that was killed would leave them: the later writes sit in
// the -wal file (with its -shm index) because the writing process never closed the database.
inline void savedWithRecentValuesInLog(const fs::path& dir) {
    const SavedValues values;
    {
        RecordingLog quiet;
        SqlitePreferences prefs(dir, quiet);
        prefs.SetInt("Level", values.level);
        prefs.SetFloat("Volume", values.volume);
        prefs.SetInt("TotalCoins", 100);
    }
    const pid_t child = fork();
    if (child == 0) {
        RecordingLog quiet;
        auto* prefs = new SqlitePreferences(dir, quiet);  // never closed, as by a kill
        prefs->SetInt("TotalCoins", values.totalCoins);
        prefs->SetInt("CarSelected", values.carSelected);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(dir / "preferences.sqlite3-wal"));
}

// Reads SavedValues back, checking each.
inline void expectSavedValues(IPreferences& prefs) {
    const SavedValues values;
    EXPECT_EQ(prefs.GetInt("Level"), values.level);
    EXPECT_EQ(prefs.GetFloat("Volume"), values.volume);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), values.totalCoins) << "a value only in the write-ahead log was lost";
    EXPECT_EQ(prefs.GetInt("CarSelected"), values.carSelected);
}

// An independent check of a database as a kill left it: SQLite's full integrity check, run on a copy of
// the file and its write-ahead log so that the files themselves stay exactly as left. "ok" when sound;
// also "ok" when there is no database yet.
inline std::string integrityOfCopy(const fs::path& database) {
    if (!fs::exists(database)) return "ok";
    test::TempDir copy;
    fs::copy_file(database, copy.path() / "copy.sqlite3");
    const fs::path log(database.string() + "-wal");
    if (fs::exists(log)) fs::copy_file(log, copy.path() / "copy.sqlite3-wal");
    std::vector<std::string> result = RawDb(copy.path() / "copy.sqlite3").rows("PRAGMA integrity_check");
    std::string out;
    for (const auto& line : result) out += line;
    return out;
}

}  // namespace br::prefs_test
