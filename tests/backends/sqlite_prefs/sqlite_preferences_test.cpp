// What the SQLite store adds to the shared semantics: values survive reopening, the file has the
// expected layout, damaged files are set aside, and failures are reported rather than thrown.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/prefs_cases.h"
#include "backends/sqlite_prefs/prefs_files.h"
#include "backends/sqlite_prefs/save_format.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

namespace fs = std::filesystem;
using prefs_test::edgeCases;
using prefs_test::expectValue;
using prefs_test::writeValue;
using test::TempDir;

using namespace prefs_test;

class SqlitePreferencesTest : public ::testing::Test {
protected:
    std::unique_ptr<SqlitePreferences> open() { return std::make_unique<SqlitePreferences>(dir.path(), log); }
    fs::path file() const { return dir.path() / SqlitePreferences::kFileName; }

    TempDir dir;
    RecordingLog log;
};

TEST_F(SqlitePreferencesTest, EveryValueSurvivesReopening) {
    {
        auto prefs = open();
        EXPECT_TRUE(prefs->persistent());
        EXPECT_EQ(prefs->databasePath(), file());
        for (const auto& c : edgeCases()) writeValue(*prefs, c);
    }
    auto reopened = open();
    for (const auto& c : edgeCases()) expectValue(*reopened, c);
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

TEST_F(SqlitePreferencesTest, KeepsOneRowPerKeyWithItsTypeInWriteAheadLogMode) {
    auto prefs = open();
    prefs->SetInt("Level", 3);
    prefs->SetInt("Level", 4);
    prefs->SetFloat("Volume", 0.5f);
    prefs->SetString("NotificationTime", "2026-12-23T01:02:03.0000000+01:00");

    // Read through a second connection while the store is still open: each write is already committed.
    RawDb raw(file());
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT key, type, typeof(value), value FROM preferences ORDER BY key"),
              (std::vector<std::string>{"Level|int|integer|4",
                                        "NotificationTime|string|text|2026-12-23T01:02:03.0000000+01:00",
                                        "Volume|float|real|0.5"}));
}

TEST_F(SqlitePreferencesTest, DeleteAllThenReopenIsEmpty) {
    {
        auto prefs = open();
        for (const auto& c : edgeCases()) writeValue(*prefs, c);
        prefs->DeleteAll();
    }
    auto reopened = open();
    for (const auto& c : edgeCases()) {
        EXPECT_EQ(reopened->GetInt(c.key), 0);
        EXPECT_EQ(reopened->GetFloat(c.key), 0.0f);
        EXPECT_EQ(reopened->GetString(c.key), "");
    }
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
    EXPECT_EQ(RawDb(file()).rows("SELECT count(*) FROM preferences"), std::vector<std::string>{"0"});
}

// Ways a file under our name can be unusable. Each prepares the data directory and writes "Level" = 9
// in whatever form, so a store that wrongly kept the old content would be seen.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> prepare;
};

void ownDatabaseWithLevels(const fs::path& file) {
    RecordingLog quiet;
    SqlitePreferences prefs(file.parent_path(), quiet);
    prefs.SetInt("Level", 9);
    for (int i = 0; i < 400; ++i) prefs.SetString("Filler" + std::to_string(i), std::string(200, 'f'));
}

const DamageCase kDamageCases[] = {
    {"garbage bytes with stray -wal and -shm files",
     [](const fs::path& file) {
         std::string garbage;
         for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 251);
         writeBytes(file, garbage);
         writeBytes(fs::path(file.string() + "-wal"), "not a write-ahead log, Level=9");
         writeBytes(fs::path(file.string() + "-shm"), std::string(32768, '\x5a'));
     }},
    {"valid SQLite file of another program",
     [](const fs::path& file) {
         RawDb raw(file);
         raw.exec("CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('Level', 9);");
     }},
    {"our table under a foreign application id",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("PRAGMA application_id = 1234");
     }},
    {"our database with another schema version",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("PRAGMA user_version = 2");
     }},
    {"our database with a trigger that deletes the balance on every write",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec(
             "CREATE TRIGGER wipe AFTER INSERT ON preferences "
             "BEGIN DELETE FROM preferences WHERE key = 'TotalCoins'; END");
     }},
    {"our database with a view",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("CREATE VIEW levels AS SELECT * FROM preferences WHERE key = 'Level'");
     }},
    {"our database with an index",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("CREATE INDEX by_type ON preferences (type)");
     }},
    {"our database with another table",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("CREATE TABLE extra (x); INSERT INTO extra VALUES ('Level=9')");
     }},
    {"our database with format version 0",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb(file).exec("PRAGMA user_version = 0");
     }},
    {"our database with a different preferences table",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         RawDb raw(file);
         raw.exec(
             "DROP TABLE preferences; CREATE TABLE preferences (key TEXT, value TEXT);"
             "INSERT INTO preferences VALUES ('Level', '9');");
     }},
    {"our database cut short",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"our database with a page overwritten",
     [](const fs::path& file) {
         ownDatabaseWithLevels(file);
         std::string bytes = readBytes(file);
         for (std::size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = '\xee';
         writeBytes(file, bytes);
     }},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedDatabase : public SqlitePreferencesTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabase, IsMovedAsideReportedOnceAndStoreStartsFresh) {
    GetParam().prepare(file());
    std::vector<std::pair<std::string, std::string>> before;  // companion suffix, bytes
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path(file().string() + suffix);
        if (fs::exists(path)) before.emplace_back(suffix, readBytes(path));
    }

    auto prefs = open();

    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    const std::string line = log.lines()[0];
    const std::regex movedName(R"(preferences\.sqlite3\.damaged-\d{8}T\d{6}Z)");
    fs::path moved;
    for (const auto& name : namesIn(dir.path())) {
        if (std::regex_match(name, movedName)) moved = dir.path() / name;
    }
    ASSERT_FALSE(moved.empty()) << "no moved-aside folder beside the new database";
    ASSERT_TRUE(fs::is_directory(moved));
    EXPECT_NE(line.find(inQuotes(file().string())), std::string::npos) << line;
    EXPECT_NE(line.find(inQuotes(moved.string())), std::string::npos) << line;
    EXPECT_NE(line.find("damaged"), std::string::npos) << line;

    // Nothing of the old content is lost: it sits under the new name, companions included. The -shm
    // file is only an index that SQLite rebuilds from the log whenever it opens one, so it must move
    // along but may have been rewritten.
    // The folder holds the set and nothing else (opening a file may have created an empty log beside it).
    for (const auto& name : namesIn(moved)) {
        EXPECT_TRUE(name == "preferences.sqlite3" || name == "preferences.sqlite3-wal" ||
                    name == "preferences.sqlite3-shm")
            << name;
    }
    for (const auto& [suffix, bytes] : before) {
        const fs::path movedFile = moved / (std::string(SqlitePreferences::kFileName) + suffix);
        if (suffix == std::string("-shm")) {
            EXPECT_TRUE(fs::exists(movedFile));
        } else {
            EXPECT_TRUE(readBytes(movedFile) == bytes) << "file with suffix '" << suffix << "' changed";
        }
    }

    // A fresh store, and it persists.
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    prefs->SetInt("Level", 1);
    prefs.reset();
    log.clear();
    EXPECT_EQ(open()->GetInt("Level"), 1);
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDatabase, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
    return name;
});

// A save written before the format had a list of objects: exactly its table, application id and
// version 1, written here by hand so that a change to the format that would orphan existing players'
// progress shows up.
TEST_F(SqlitePreferencesTest, ExistingSavesOfFormatVersionOneOpenWithTheirValues) {
    {
        RawDb raw(file());
        raw.exec(
            "PRAGMA journal_mode = WAL; "
            "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
            "type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value ANY, "
            "CHECK ((type = 'int' AND typeof(value) = 'integer') OR "
            "(type = 'float' AND typeof(value) IN ('real', 'null')) OR "
            "(type = 'string' AND typeof(value) = 'text'))) STRICT, WITHOUT ROWID; "
            "PRAGMA application_id = 1112690758; PRAGMA user_version = 1; "
            "INSERT INTO preferences VALUES ('TotalCoins', 'int', 900), ('Volume', 'float', 0.25), "
            "('NotificationTime', 'string', '2026-12-23T01:02:03.0000000+00:00');");
    }
    auto prefs = open();
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 900);
    EXPECT_EQ(prefs->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(prefs->GetString("NotificationTime"), "2026-12-23T01:02:03.0000000+00:00");
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

// What database tools run on a file when asked to tidy it up: the save stays the player's, untouched.
TEST_F(SqlitePreferencesTest, AGoodSaveTidiedByADatabaseToolOpensWithItsValues) {
    const char* tidyUps[] = {"ANALYZE", "PRAGMA optimize = 0x10002", "VACUUM", "REINDEX", "ANALYZE; VACUUM"};
    for (const char* tidyUp : tidyUps) {
        SCOPED_TRACE(tidyUp);
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        {
            auto prefs = open();
            prefs->SetInt("TotalCoins", 900);
            for (int i = 0; i < 50; ++i) prefs->SetInt("Buy" + std::to_string(i), 1);
        }
        RawDb(file()).exec(tidyUp);
        log.clear();
        auto prefs = open();
        EXPECT_TRUE(prefs->persistent());
        EXPECT_EQ(prefs->GetInt("TotalCoins"), 900);
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
        for (const auto& name : namesIn(dir.path())) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    }
}

// SQLite's own tables are allowed by name and kind only: anything else under those names is not theirs.
TEST(SaveFormat, SqlitesOwnTablesAreAllowedAndNothingElse) {
    using save_format::SchemaObject;
    const SchemaObject ours{"table", "preferences", "preferences", std::string(save_format::createStatements()[0])};
    const struct {
        SchemaObject extra;
        bool allowed;
    } cases[] = {
        {{"table", "sqlite_stat1", "sqlite_stat1", "CREATE TABLE sqlite_stat1(tbl,idx,stat)"}, true},
        {{"table", "sqlite_stat2", "sqlite_stat2", "CREATE TABLE sqlite_stat2(tbl,idx,sampleno,sample)"}, true},
        {{"table", "sqlite_stat3", "sqlite_stat3", "CREATE TABLE sqlite_stat3(tbl,idx,neq,nlt,ndlt,sample)"}, true},
        {{"table", "sqlite_stat4", "sqlite_stat4", "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)"}, true},
        {{"table", "sqlite_sequence", "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"}, true},
        {{"trigger", "sqlite_stat1", "preferences",
          "CREATE TRIGGER sqlite_stat1 AFTER INSERT ON preferences "
          "BEGIN DELETE FROM preferences; END"},
         false},
        {{"view", "sqlite_sequence", "sqlite_sequence", "CREATE VIEW sqlite_sequence AS SELECT 1"}, false},
        {{"index", "sqlite_stat4", "preferences", "CREATE INDEX sqlite_stat4 ON preferences (type)"}, false},
        {{"table", "sqlite_stat5", "sqlite_stat5", "CREATE TABLE sqlite_stat5(x)"}, false},
        {{"table", "sqlite_master2", "sqlite_master2", "CREATE TABLE sqlite_master2(x)"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.type + " " + c.extra.name);
        const auto problem = save_format::schemaProblem(1, {ours, c.extra});
        EXPECT_EQ(!problem.has_value(), c.allowed) << problem.value_or("allowed");
    }
}

TEST_F(SqlitePreferencesTest, FileThatCannotBeOpenedIsLeftAloneAndValuesLiveInMemory) {
    fs::create_directory(file());  // something that is no database sits under our name
    auto prefs = open();

    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    EXPECT_NE(log.lines()[0].find(inQuotes(file().string())), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("in memory for this run only"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(prefs->persistent());
    EXPECT_TRUE(fs::is_directory(file())) << "a file that is not damaged must not be moved";
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"preferences.sqlite3"});

    prefs->SetInt("TotalCoins", 12);
    EXPECT_EQ(prefs->GetInt("TotalCoins"), 12);
}

// A child process fills the disk (a file size limit stands in for a full disk) and reports by exit
// code; the parent then checks that the failed writes left the database intact.
TEST_F(SqlitePreferencesTest, WriteOnAFullDiskIsReportedOnceKeptForTheRunAndLosesNothingEarlier) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int code = 0;
        try {
            RecordingLog childLog;
            SqlitePreferences prefs(dir.path(), childLog);
            prefs.SetInt("Level", 5);
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
            const rlimit limit{256 * 1024, 256 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            for (int i = 0; i < 200; ++i) prefs.SetString("Filler" + std::to_string(i), std::string(8192, 'x'));
            bool reported = false;
            for (const auto& line : childLog.lines()) {
                if (line.find("cannot save key \"Filler") != std::string::npos &&
                    line.find(file().string()) != std::string::npos) {
                    reported = true;
                }
            }
            if (!reported)
                code = 2;
            else if (prefs.GetInt("Level") != 5)
                code = 3;
            // What could not be saved is kept for the rest of the run, and said once, not per write.
            else if (prefs.GetString("Filler199") != std::string(8192, 'x') || prefs.persistent())
                code = 5;
            else if (childLog.lines().size() != 1)
                code = 6;
        } catch (...) {
            code = 4;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "2: no diagnostic for the failed write, 3: earlier value lost, 4: threw, "
                                         "5: the failed write was not kept in memory, 6: not exactly one line";

    auto prefs = open();
    EXPECT_EQ(prefs->GetInt("Level"), 5);
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
}

}  // namespace
}  // namespace br
