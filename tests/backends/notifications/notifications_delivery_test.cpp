#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "backends/notifications/notification_store.h"
#include "backends/notifications/scheduled_notifications.h"
#include "platform/null/recording_display.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using namespace std::chrono_literals;

const Ticks kDay = std::chrono::duration_cast<Ticks>(24h);
// 2024-03-05T18:07:09+02:00
const LocalDateTime kStart{Ticks(17'096'548'290'000'000), 120};

// A game run on a data directory: its store, a recording display and the service over both. A new
// run on the same directory sees what the last one kept.
struct GameRun {
    RecordingLog log;
    NotificationStore store;
    RecordingDisplay display;
    ScheduledNotifications service{store, display, log};
    explicit GameRun(const test::TempDir& dir) : store(dir.path(), log) {}
};

LocalNotification reminder(LocalDateTime fire, std::optional<Ticks> repeat = kDay) {
    LocalNotification n;
    n.title = "Bus Route";
    n.text = "Your bus is waiting!";
    n.smallIcon = "app_icon";
    n.fireTime = fire;
    n.repeatInterval = repeat;
    return n;
}

void schedule(GameRun& run, LocalNotification n) {
    NotificationChannel channel;
    channel.id = "channel_id";
    channel.importance = NotificationImportance::High;
    run.service.CancelAllNotifications();
    run.service.RegisterNotificationChannel(channel);
    run.service.SendNotification(n, "channel_id");
}

TEST(NotificationDelivery, ADailyReminderIsShownAtItsFireTimeAndThenEveryDay) {
    test::TempDir dir;
    GameRun run(dir);
    const LocalDateTime fire = kStart + 8h;
    schedule(run, reminder(fire));

    EXPECT_EQ(run.service.deliverDue(fire + -Ticks(1)), 0);
    EXPECT_EQ(run.service.deliverDue(fire), 1);
    ASSERT_EQ(run.display.shown().size(), 1u);
    const ShownNotification& shown = run.display.shown()[0];
    EXPECT_EQ(shown.title, "Bus Route");
    EXPECT_EQ(shown.text, "Your bus is waiting!");
    EXPECT_EQ(shown.icon, "app_icon");
    EXPECT_EQ(shown.importance, NotificationImportance::High);
    EXPECT_EQ(run.service.scheduled().at(0).notification.fireTime, fire + kDay);

    EXPECT_EQ(run.service.deliverDue(fire + 1h), 0);
    EXPECT_EQ(run.service.deliverDue(fire + kDay), 1);  // exactly a day after the last one
    EXPECT_EQ(run.display.shown().size(), 2u);
    EXPECT_EQ(run.service.scheduled().size(), 1u);
}

TEST(NotificationDelivery, AReminderMissedForAWeekIsShownOnceAndKeepsItsTimeOfDay) {
    test::TempDir dir;
    const LocalDateTime fire = kStart + 8h;
    {
        GameRun before(dir);
        schedule(before, reminder(fire));
    }
    GameRun after(dir);  // the game starts again a week and three hours later
    EXPECT_EQ(after.service.deliverDue(fire + 7 * kDay + 3h), 1);
    EXPECT_EQ(after.display.shown().size(), 1u);
    EXPECT_EQ(after.service.scheduled().at(0).notification.fireTime, fire + 8 * kDay);
    EXPECT_EQ(after.service.deliverDue(fire + 7 * kDay + 4h), 0);
}

TEST(NotificationDelivery, AOneOffIsShownOnceAndGoesAsDoesARepeatOfZero) {
    test::TempDir dir;
    GameRun run(dir);
    schedule(run, reminder(kStart, std::nullopt));
    EXPECT_EQ(run.service.deliverDue(kStart + 1h), 1);
    EXPECT_TRUE(run.service.scheduled().empty());

    schedule(run, reminder(kStart + 2 * kDay, Ticks(0)));
    EXPECT_FALSE(run.service.scheduled().at(0).notification.repeatInterval);
    EXPECT_NE(run.log.lines().back().find("is shown once"), std::string::npos);
    EXPECT_EQ(run.service.deliverDue(kStart + 3 * kDay), 1);
    EXPECT_TRUE(run.service.scheduled().empty());
}

// Scheduling anew leaves one reminder; and a player who comes back and is reminded again the same
// day is not: a notification due less than a day after the last one shown waits for its next repeat.
TEST(NotificationDelivery, ReschedulingLeavesOneReminderAndNoTwoAreShownWithinADay) {
    test::TempDir dir;
    const LocalDateTime firstFire = kStart + 8h;
    {
        GameRun run(dir);
        schedule(run, reminder(firstFire));
        EXPECT_EQ(run.service.deliverDue(firstFire), 1);
    }
    GameRun run(dir);  // started again an hour later: rescheduled for 8 hours after that
    const LocalDateTime secondFire = firstFire + 9h;
    schedule(run, reminder(secondFire));
    EXPECT_EQ(run.service.scheduled().size(), 1u);
    EXPECT_EQ(run.display.closes(), 1);

    EXPECT_EQ(run.service.deliverDue(secondFire), 0);
    EXPECT_NE(run.log.lines().back().find("passed over"), std::string::npos) << run.log.lines().back();
    EXPECT_EQ(run.service.scheduled().at(0).notification.fireTime, secondFire + kDay);
    EXPECT_EQ(run.service.deliverDue(secondFire + kDay), 1);
    EXPECT_EQ(run.display.shown().size(), 1u);
}

}  // namespace
}  // namespace br
