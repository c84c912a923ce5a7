// A database that can be read but not written: the game still gets every saved value (those only in
// the write-ahead log included), reads back what it writes for the rest of the run, is told once what
// stands in the way and how to fix it, and the files are left as they were.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cctype>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/prefs_files.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "backends/sqlite_prefs/unprivileged_user.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using namespace prefs_test;

fs::path databaseIn(const fs::path& dir) { return dir / SqlitePreferences::kFileName; }
fs::path companion(const fs::path& dir, const char* suffix) { return fs::path(databaseIn(dir).string() + suffix); }

// A process that holds the database's write lock until it is killed.
std::function<void()> holdWriteLock(const fs::path& dir) {
    int ready[2];
    if (pipe(ready) != 0) return [] {};
    const pid_t holder = fork();
    if (holder == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives the test, whatever becomes of it
        sqlite3* db = nullptr;
        sqlite3_open(databaseIn(dir).c_str(), &db);
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO preferences VALUES ('Held', 'int', 1)",
                                    nullptr, nullptr, nullptr);
        const char answer = rc == SQLITE_OK ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char answer = 'n';
    if (read(ready[0], &answer, 1) != 1 || answer != 'y') ADD_FAILURE() << "the other process could not lock";
    close(ready[0]);
    return [holder] {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    };
}

struct UnwritableCase {
    const char* name;
    bool permissions;  // what stands in the way is a permission, which binds only an unprivileged user
    // Puts the obstacle in place over the saved values; returns what takes it away again.
    std::function<std::function<void()>(const fs::path& dir)> obstruct;
    // Texts the one diagnostic line must hold: the cause and the fix, naming the path.
    std::function<std::vector<std::string>(const fs::path& dir)> mentions;
};

const UnwritableCase kCases[] = {
    {"read_only_file", true,
     [](const fs::path& dir) -> std::function<void()> {
         chmod(databaseIn(dir).c_str(), 0444);
         return [dir] { chmod(databaseIn(dir).c_str(), 0644); };
     },
     [](const fs::path& dir) {
         return std::vector<std::string>{inQuotes(databaseIn(dir).string()) + " is read-only",
                                         "make the file " + inQuotes(databaseIn(dir).string()) + " writable"};
     }},
    {"read_only_write_ahead_log", true,
     [](const fs::path& dir) -> std::function<void()> {
         chmod(companion(dir, "-wal").c_str(), 0444);
         return [dir] { chmod(companion(dir, "-wal").c_str(), 0644); };
     },
     [](const fs::path& dir) {
         return std::vector<std::string>{inQuotes(companion(dir, "-wal").string()) + " is read-only",
                                         "make the file " + inQuotes(companion(dir, "-wal").string()) + " writable"};
     }},
    // SQLite cannot open a write-ahead log in place without creating its index file beside it.
    {"read_only_directory_with_a_write_ahead_log", true,
     [](const fs::path& dir) -> std::function<void()> {
         fs::remove(companion(dir, "-shm"));
         chmod(dir.c_str(), 0555);
         return [dir] { chmod(dir.c_str(), 0755); };
     },
     [](const fs::path& dir) {
         return std::vector<std::string>{"the data directory " + inQuotes(dir.string()) + " is not writable",
                                         "make the directory " + inQuotes(dir.string()) + " writable"};
     }},
    {"read_only_directory_after_a_clean_exit", true,
     [](const fs::path& dir) -> std::function<void()> {
         {
             RecordingLog quiet;
             SqlitePreferences fold(dir, quiet);  // closing folds the log into the file and removes it
         }
         chmod(dir.c_str(), 0555);
         return [dir] { chmod(dir.c_str(), 0755); };
     },
     [](const fs::path& dir) {
         return std::vector<std::string>{"the data directory " + inQuotes(dir.string()) + " is not writable",
                                         "make the directory " + inQuotes(dir.string()) + " writable"};
     }},
    {"directory_where_the_log_index_belongs", false,
     [](const fs::path& dir) -> std::function<void()> {
         fs::remove(companion(dir, "-shm"));
         fs::create_directory(companion(dir, "-shm"));
         return [dir] { fs::remove(companion(dir, "-shm")); };
     },
     [](const fs::path& dir) {
         return std::vector<std::string>{inQuotes(companion(dir, "-shm").string()) + " is not a file",
                                         "move " + inQuotes(companion(dir, "-shm").string()) + " out of the way"};
     }},
    {"write_lock_held_by_another_process", false, holdWriteLock,
     [](const fs::path&) {
         return std::vector<std::string>{"another process holds it locked",
                                         "close any other busroute that uses the same data directory"};
     }},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class Unwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(Unwritable, SavedValuesAreReadAndWritesAreKeptForTheRun) {
    if (GetParam().permissions) BR_RUN_AS_UNPRIVILEGED_USER();
    test::TempDir dir;
    savedWithRecentValuesInLog(dir.path());
    // Whatever happens below, the obstacle goes away with the test.
    struct Clear {
        std::function<void()> undo;
        bool done = false;
        void operator()() {
            if (!done) undo();
            done = true;
        }
        ~Clear() { (*this)(); }
    } clear{GetParam().obstruct(dir.path())};
    std::vector<std::string> namesBefore = namesIn(dir.path());

    RecordingLog log;
    auto prefs = std::make_unique<SqlitePreferences>(dir.path(), log);
    expectSavedValues(*prefs);
    EXPECT_FALSE(prefs->persistent());
    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(inQuotes(databaseIn(dir.path()).string())), std::string::npos) << line;
    EXPECT_NE(line.find("kept in memory for this run only"), std::string::npos) << line;
    for (const std::string& text : GetParam().mentions(dir.path())) {
        EXPECT_NE(line.find(text), std::string::npos) << "no \"" << text << "\" in: " << line;
    }

    // A level completed in this run: the game reads back what it wrote, then a reset clears it all.
    prefs->SetInt("TotalCoins", prefs->GetInt("TotalCoins") + 200);
    prefs->SetString("NotificationTime", "2026-12-23T01:02:03.0000000+00:00");
    EXPECT_EQ(prefs->GetInt("TotalCoins"), SavedValues{}.totalCoins + 200);
    EXPECT_EQ(prefs->GetString("NotificationTime"), "2026-12-23T01:02:03.0000000+00:00");
    prefs->DeleteAll();
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(log.lines().size(), 1u) << joined(log.lines());
    prefs.reset();

    // Nothing was created, moved or changed: once the obstacle is gone the saved values are all there.
    EXPECT_EQ(namesIn(dir.path()), namesBefore);
    clear();
    RecordingLog later;
    SqlitePreferences reopened(dir.path(), later);
    expectSavedValues(reopened);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_TRUE(later.lines().empty()) << joined(later.lines());
}

INSTANTIATE_TEST_SUITE_P(Cases, Unwritable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A read-only folder holding its log and index can still take writes: the files are there to write.
TEST(ReadOnlyDataDirectory, WithEveryFileInPlaceWritesStillLand) {
    BR_RUN_AS_UNPRIVILEGED_USER();
    test::TempDir dir;
    savedWithRecentValuesInLog(dir.path());
    chmod(dir.path().c_str(), 0555);
    {
        RecordingLog log;
        SqlitePreferences prefs(dir.path(), log);
        expectSavedValues(prefs);
        prefs.SetInt("Level", 1);
        EXPECT_TRUE(prefs.persistent());
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
    }
    chmod(dir.path().c_str(), 0755);
    RecordingLog log;
    EXPECT_EQ(SqlitePreferences(dir.path(), log).GetInt("Level"), 1);
}

// An empty read-only folder: nothing to read, and the game still starts with values in memory.
TEST(ReadOnlyDataDirectory, WithNothingSavedStartsEmptyInMemory) {
    BR_RUN_AS_UNPRIVILEGED_USER();
    test::TempDir dir;
    chmod(dir.path().c_str(), 0555);
    RecordingLog log;
    SqlitePreferences prefs(dir.path(), log);
    EXPECT_FALSE(prefs.persistent());
    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    EXPECT_NE(log.lines()[0].find("make the directory " + inQuotes(dir.path().string()) + " writable"),
              std::string::npos)
        << log.lines()[0];
    prefs.SetInt("TotalCoins", 200);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 200);
    chmod(dir.path().c_str(), 0755);
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// A damaged file in a read-only folder cannot be set aside: the game starts empty, with its values in
// memory, says the file is damaged and what to do, and leaves the files as they were. Whether the
// damage shows in place or only in a copy (a log that cannot be opened in place), none of the
// damaged file's values is used.
TEST(ReadOnlyDataDirectory, WithADamagedFileStartsEmptyAndSaysWhy) {
    BR_RUN_AS_UNPRIVILEGED_USER();
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> damage;
    };
    const Case cases[] = {
        {"not a database",
         [](const fs::path& dir) { writeBytes(databaseIn(dir), std::string(4096, '\x42') + "TotalCoins=700"); }},
        {"a trigger, found in a copy",
         [](const fs::path& dir) {
             savedWithRecentValuesInLog(dir);
             // The trigger only in the log: the writer ends without closing.
             if (fork() == 0) {
                 sqlite3* db = nullptr;
                 sqlite3_open(databaseIn(dir).c_str(), &db);
                 const int rc = sqlite3_exec(db, "CREATE TRIGGER keep AFTER INSERT ON preferences BEGIN SELECT 1; END",
                                             nullptr, nullptr, nullptr);
                 _exit(rc == SQLITE_OK ? 0 : 1);
             }
             int status = 0;
             wait(&status);
             ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
             fs::remove(companion(dir, "-shm"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        c.damage(dir.path());
        const std::vector<std::string> namesBefore = namesIn(dir.path());
        const std::string bytesBefore = readBytes(databaseIn(dir.path()));
        chmod(dir.path().c_str(), 0555);
        {
            RecordingLog log;
            SqlitePreferences prefs(dir.path(), log);
            EXPECT_FALSE(prefs.persistent());
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 0);
            prefs.SetInt("TotalCoins", 200);
            EXPECT_EQ(prefs.GetInt("TotalCoins"), 200);
            ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
            EXPECT_NE(log.lines()[0].find("damaged"), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find("make the directory " + inQuotes(dir.path().string()) + " writable"),
                      std::string::npos)
                << log.lines()[0];
        }
        chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(namesIn(dir.path()), namesBefore);
        EXPECT_TRUE(readBytes(databaseIn(dir.path())) == bytesBefore);
    }
}

}  // namespace
}  // namespace br
