/*
 * Checks the commands that list and deliver the notifications kept in a data directory, and how
 * that directory is found. The tests share no object with the commands: scheduleReminder() writes
 * a store to a temporary directory, and each command opens it again by its path. Delivery is given
 * its time and its display, so the outcome depends on neither the clock nor a desktop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "app/notifications_command.h"
#include "backends/notifications/notification_store.h"
#include "notifications/round_trip_time.h"
#include "platform/null/recording_display.h"
#include "platform/null/recording_log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Leaves one channel and one daily reminder in the store, which is closed on return, before a
// command opens it. The fire time must be one parseRoundTrip() accepts, as its result is used
// unchecked.
void scheduleReminder(const fs::path& dataDir, const char* fire) {
    RecordingLog log;
    NotificationStore store(dataDir, log);
    NotificationChannel channel;
    channel.id = "channel_id";
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = NotificationImportance::High;
    store.putChannel(channel);
    LocalNotification n;
    n.title = "Bus Route";
    n.text = "Your bus is waiting!";
    n.fireTime = *parseRoundTrip(fire);
    n.repeatInterval = std::chrono::duration_cast<Ticks>(24h);
    store.addScheduled(n, "channel_id");
}

TEST(NotificationsCommand, ListsTheChannelsAndTheScheduleWithTheirNextTimes) {
    test::TempDir dir;
    scheduleReminder(dir.path(), "2024-03-06T02:07:09.1234567+02:00");
    std::ostringstream out;
    EXPECT_EQ(listNotifications(dir.path(), out), 0);
    // The stored time is listed as it is, even though it is long past, with all seven decimals and
    // its own offset. The 24h interval reads as 86400 s and High importance as 4.
    EXPECT_EQ(out.str(), "notifications kept in " + (dir.path() / "notifications.sqlite3").string() +
                             "\n"
                             "channel \"channel_id\": \"Default Channel\", \"Generic notifications\", importance 4, "
                             "bypasses do-not-disturb no, badge no, lights no, vibration no, vibration pattern none, "
                             "lock-screen visibility 0\n"
                             "notification 1 on \"channel_id\": \"Bus Route\" \"Your bus is waiting!\", next at "
                             "2024-03-06T02:07:09.1234567+02:00, repeated every 86400 s\n");
}

TEST(NotificationsCommand, DeliversWhatIsDueOnceAndMovesItToItsNextDay) {
    test::TempDir dir;
    scheduleReminder(dir.path(), "2024-03-06T02:07:09.1234567+02:00");
    RecordingDisplay display;
    std::ostringstream out;
    // The reminder has come due four times by now, on 6, 7, 8 and 9 March at 02:07:09, yet it is
    // shown once and its next time becomes 10 March.
    const LocalDateTime now = *parseRoundTrip("2024-03-09T08:00:00.0000000+02:00");
    EXPECT_EQ(deliverDueNotifications(dir.path(), now, display, out), 0);
    ASSERT_EQ(display.shown().size(), 1u);
    EXPECT_EQ(display.shown()[0].text, "Your bus is waiting!");
    EXPECT_NE(out.str().find("1 notification(s) handed to the desktop at 2024-03-09T08:00:00.0000000+02:00"),
              std::string::npos)
        << out.str();

    std::ostringstream again;
    // An hour later it is 09:00 on 9 March, still before that next time, so the display keeps its
    // single entry.
    EXPECT_EQ(deliverDueNotifications(dir.path(), now + 1h, display, again), 0);
    EXPECT_EQ(display.shown().size(), 1u);
    std::ostringstream listed;
    listNotifications(dir.path(), listed);
    EXPECT_NE(listed.str().find("next at 2024-03-10T02:07:09.1234567+02:00"), std::string::npos) << listed.str();
}

// After the game's data is removed a scheduler's call shows nothing and brings nothing back.
TEST(NotificationsCommand, ARemovedDataDirectoryStaysRemoved) {
    test::TempDir parent;
    // Never created, though its parent exists, so a command that made the folder would succeed and
    // be caught by the last check.
    const fs::path gone = parent.path() / "busroute";
    RecordingDisplay display;
    std::ostringstream out;
    EXPECT_EQ(listNotifications(gone, out), 0);
    EXPECT_EQ(deliverDueNotifications(gone, LocalDateTime{}, display, out), 0);
    EXPECT_NE(out.str().find("no notifications are kept in " + gone.string()), std::string::npos) << out.str();
    EXPECT_TRUE(display.shown().empty());
    EXPECT_FALSE(fs::exists(gone));
}

TEST(NotificationsCommand, FindsTheDataDirectoryAsTheGameDoesWithoutMakingIt) {
    test::ScopedEnv home("HOME", "/home/driver");
    {
        test::ScopedEnv xdg("XDG_DATA_HOME", "/data");
        EXPECT_EQ(notificationDataDir(std::nullopt), fs::path("/data/busroute"));
        // A given path wins over the environment and is used as it stands, without a busroute
        // folder added.
        EXPECT_EQ(notificationDataDir(std::string("/given")), fs::path("/given"));
    }
    test::ScopedEnv relative("XDG_DATA_HOME", "relative");  // ignored, as the XDG rules say
    EXPECT_EQ(notificationDataDir(std::nullopt), fs::path("/home/driver/.local/share/busroute"));
}

}  // namespace
}  // namespace br::app
