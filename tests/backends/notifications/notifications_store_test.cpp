/*
 * Exercises NotificationStore against real SQLite files, each test working in a temporary
 * directory. Records go in through one store object and come back through it or through a second
 * object opened on the same directory, which can only know them from the file. Other tests first
 * plant a broken, foreign or newer file under the store's name, then construct the store and check
 * what opening did to the directory, the log and the schedule. A log without lines means the store
 * opened with nothing to report.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "backends/notifications/notification_store.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

NotificationChannel everySetting() {
    NotificationChannel c;
    c.id = "channel_id";
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = NotificationImportance::High;
    c.canBypassDnd = true;
    c.canShowBadge = true;
    c.enableLights = false;
    c.enableVibration = true;
    c.vibrationPattern = {0, 250, 100, 250};
    c.lockScreenVisibility = LockScreenVisibility::Secret;
    return c;
}

LocalNotification reminder() {
    LocalNotification n;
    n.title = "Bus Route";
    // Quotes and SQL in a text are kept as written: every value is a bound parameter.
    n.text = "It's time'); DELETE FROM scheduled; --";
    n.smallIcon = "app_icon";
    n.largeIcon = "app_icon";
    // The tick count is odd and above 2^53 (about 9.007e15), where a double holds only even
    // integers, so a store that passed it through floating point would fail the equality checks.
    n.fireTime = {Ticks(17'096'548'291'234'567), 120};
    n.repeatInterval = std::chrono::duration_cast<Ticks>(24h);
    n.color = AccentColor{255, 68, 68, 255};
    return n;
}

// Clears the repeat interval and colour that reminder() sets, so the two notifications together
// cover both fields present and absent. The fire time is kept, which gives both the same one.
LocalNotification everyOption() {
    LocalNotification n = reminder();
    n.repeatInterval.reset();
    n.color.reset();
    n.style = 2;
    n.number = 7;
    n.shouldAutoCancel = true;
    n.group = "g";
    n.groupSummary = true;
    n.groupAlertBehaviour = 1;
    n.sortKey = "k";
    n.intentData = "{\"level\": 3}";
    n.showTimestamp = true;
    // Both numbers are negative, so the sign has to survive storage as well as the size.
    n.customTimestamp = LocalDateTime{Ticks(-5), -330};
    return n;
}

// An empty log gives an empty string instead of indexing a line that isn't there.
std::string firstLine(const RecordingLog& log) { return log.lines().empty() ? "" : log.lines()[0]; }

TEST(NotificationStore, KeepsChannelsScheduleAndLastShowingAcrossReopening) {
    test::TempDir dir;
    RecordingLog log;
    {
        // The inner scope destroys this store before the next one opens the directory, so the
        // checks below read what was left on disk.
        NotificationStore store(dir.path(), log);
        EXPECT_TRUE(store.persistent());
        store.putChannel(everySetting());
        // Ids count up from 1 in a new store, in the order of adding.
        EXPECT_EQ(store.addScheduled(reminder(), "channel_id"), 1);
        EXPECT_EQ(store.addScheduled(everyOption(), "other"), 2);
        store.setLastShown({Ticks(99), 60});
    }
    NotificationStore store(dir.path(), log);
    EXPECT_TRUE(log.lines().empty()) << firstLine(log);
    EXPECT_EQ(store.channels(), std::vector<NotificationChannel>{everySetting()});
    const auto scheduled = store.scheduled();
    // An assert rather than an expect: a shorter list ends the test here, before the indexing
    // below runs past its end.
    ASSERT_EQ(scheduled.size(), 2u);
    // Both notifications have the same fire time, so this also expects a tie to come back in the
    // order of adding.
    EXPECT_EQ(scheduled[0].channelId, "channel_id");
    EXPECT_EQ(scheduled[0].notification, reminder());
    EXPECT_EQ(scheduled[1].channelId, "other");
    EXPECT_EQ(scheduled[1].notification, everyOption());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(store.lastShown(), (LocalDateTime{Ticks(99), 60}));
}

TEST(NotificationStore, UpdatesAChannelByIdMovesAndRemovesNotificationsAndCancelsThemAll) {
    test::TempDir dir;
    RecordingLog log;
    NotificationStore store(dir.path(), log);
    store.putChannel(everySetting());
    NotificationChannel changed = everySetting();
    changed.name = "Reminders";
    // An emptied pattern has to replace the stored {0, 250, 100, 250}, not leave it standing.
    changed.vibrationPattern.clear();
    store.putChannel(changed);
    EXPECT_EQ(store.channels(), std::vector<NotificationChannel>{changed});

    const int a = store.addScheduled(reminder(), "channel_id");
    const int b = store.addScheduled(reminder(), "channel_id");
    // Both start at the same time T; moving the first to T + 48h puts b at the front, so the order
    // checked below follows the fire time and not the id.
    store.setFireTime(a, reminder().fireTime + 48h);
    auto scheduled = store.scheduled();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].id, b);  // in order of fire time
    EXPECT_EQ(scheduled[1].notification.fireTime, reminder().fireTime + 48h);
    store.removeScheduled(b);
    EXPECT_EQ(store.scheduled().size(), 1u);
    store.removeAllScheduled();
    EXPECT_TRUE(store.scheduled().empty());
    EXPECT_EQ(store.channels().size(), 1u);  // channels outlive a cancel
    EXPECT_TRUE(log.lines().empty()) << firstLine(log);
}

// What sits under the store's name and cannot be used is set aside, never written into or deleted.
TEST(NotificationStore, ADamagedOrForeignFileIsMovedAsideReportedAndTheScheduleStartsEmpty) {
    const struct {
        const char* what;
        // Lambdas that capture nothing convert to this plain function pointer; each one gets the
        // full path of the file it must create.
        void (*make)(const fs::path&);
        const char* reason;
    } cases[] = {
        {"not a database", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string(4096, 'x'); },
         "cannot read it"},
        {"another program's database",
         [](const fs::path& f) {
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE scores (n INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a notification store"},
        {"ours with a table missing",
         [](const fs::path& f) {
             {
                 // Opening and closing a store creates a genuine file to damage. The constructor
                 // takes the directory, hence the parent path, and the scope ends before SQLite
                 // opens the file directly.
                 RecordingLog quiet;
                 NotificationStore make(f.parent_path(), quiet);
             }
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "DROP TABLE shown", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "tables are not those"},
        {"ours with a trigger added",
         [](const fs::path& f) {
             {
                 RecordingLog quiet;
                 NotificationStore make(f.parent_path(), quiet);
             }
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             // No table is missing here, so counting tables wouldn't notice it. Left in place, the
             // trigger would empty the channels at every notification added.
             sqlite3_exec(db, "CREATE TRIGGER t AFTER INSERT ON scheduled BEGIN DELETE FROM channels; END", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         },
         "tables are not those"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path file = dir.path() / NotificationStore::kFileName;
        c.make(file);
        RecordingLog log;
        NotificationStore store(dir.path(), log);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("is damaged"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.scheduled().empty());
        // Written to the replacement file, so that the reopening at the end has one notification
        // to find.
        store.addScheduled(reminder(), "channel_id");

        int asideFiles = 0;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            asideFiles += entry.path().filename().string().starts_with("notifications.sqlite3.damaged-");
        EXPECT_EQ(asideFiles, 1);
        RecordingLog again;
        // The temporary store reads the same file while the first is still open, and lasts until
        // the end of this expression.
        EXPECT_EQ(NotificationStore(dir.path(), again).scheduled().size(), 1u);
        EXPECT_TRUE(again.lines().empty()) << firstLine(again);
    }
}

// A damaged store goes aside whole, into one folder where its files keep their names and open
// together, gathered in a ".moving" folder first that one rename names at the end: a kill in between
// leaves a set that the next start completes, never a database apart from its journal.
TEST(NotificationStore, ADamagedStoreGoesAsideIntoOneFolderNamedWhenItWasFound) {
    test::TempDir dir;
    const fs::path file = dir.path() / NotificationStore::kFileName;
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    RecordingLog log;
    NotificationStore store(dir.path(), log);
    ASSERT_EQ(log.lines().size(), 1u);
    // Stays empty if no entry matches, and the directory check below then fails.
    fs::path aside;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("notifications.sqlite3.damaged-")) aside = entry.path();
    ASSERT_TRUE(fs::is_directory(aside)) << aside;
    EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
    // The same 4096 bytes as written above: the unreadable file is moved whole.
    EXPECT_EQ(fs::file_size(aside / "notifications.sqlite3"), 4096u);
    EXPECT_TRUE(store.persistent());
}

// Rebuilds the half-finished state by hand: the journal already in the ".moving" folder, the
// database still under its usual name. Opening must add the database to that folder and then
// rename it.
TEST(NotificationStore, AMoveAsideCutShortIsFinishedBeforeTheStoreOpens) {
    test::TempDir dir;
    const fs::path file = dir.path() / NotificationStore::kFileName;
    // As a kill after the journal went in and before the database followed leaves it.
    const fs::path gathering = dir.path() / "notifications.sqlite3.damaged-20270104T030000Z.moving";
    fs::create_directory(gathering);
    std::ofstream(gathering / "notifications.sqlite3-journal", std::ios::binary) << "journal";
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    RecordingLog log;
    NotificationStore store(dir.path(), log);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines()[0].find("finished setting aside"), std::string::npos) << log.lines()[0];
    // The finished name is the gathering folder's without ".moving", so the set keeps the time it
    // already carried.
    const fs::path aside = dir.path() / "notifications.sqlite3.damaged-20270104T030000Z";
    EXPECT_TRUE(fs::exists(aside / "notifications.sqlite3"));
    EXPECT_TRUE(fs::exists(aside / "notifications.sqlite3-journal"));
    EXPECT_FALSE(fs::exists(gathering));
    EXPECT_EQ(log.lines().size(), 1u) << "the damaged file went with the set, not through a second move";
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.scheduled().empty());
}

TEST(NotificationStore, AFileOfALaterFormatIsLeftAsItIsAndTheRunKeepsItsScheduleInMemory) {
    test::TempDir dir;
    const fs::path file = dir.path() / NotificationStore::kFileName;
    {
        RecordingLog quiet;
        NotificationStore make(dir.path(), quiet);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // SQLite keeps user_version in the file header for the application's own use, so this changes
    // the format number and leaves the tables alone.
    sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Taken after the edit is closed and before the store opens, so any growth or shrinkage comes
    // from the store.
    const auto sizeBefore = fs::file_size(file);

    RecordingLog log;
    NotificationStore store(dir.path(), log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("later build (format 2"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("kept in memory only"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(store.persistent());
    // Adding and listing still work for this run, while the size check below shows that the
    // notification did not enlarge the file.
    store.addScheduled(reminder(), "channel_id");
    EXPECT_EQ(store.scheduled().size(), 1u);
    EXPECT_EQ(fs::file_size(file), sizeBefore);
}

TEST(NotificationStore, LookingAtAnAbsentStoreCreatesNothing) {
    test::TempDir dir;
    RecordingLog log;
    // With LeaveAbsent a missing file is not created: reads answer with empty lists, and the
    // directory stays empty even while the store object is alive.
    NotificationStore store(dir.path(), log, NotificationStore::Missing::LeaveAbsent);
    EXPECT_FALSE(store.present());
    EXPECT_TRUE(store.scheduled().empty());
    EXPECT_TRUE(store.channels().empty());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace br
