/*
 * Runs the reminder manager against a settable clock, stored preferences, scripted random draws
 * and a recorder of notification calls. A start picks a message, logs it and measures the time
 * since the stored stamp; strictly between 0 and 28900 seconds it returns, otherwise it cancels,
 * registers the channel and sends one new reminder. The stamp outlives scene loads and is what
 * later starts are measured from. Since the log and the recorder keep adding up, tests clear them
 * before a further start they want to check alone.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "game_common/prefs_keys.h"
#include "reminder_fixture.h"

namespace br::test {
namespace {

using namespace std::chrono_literals;

// Logged before the window is checked, so a start that returns early writes this line too,
// followed by kReturn.
constexpr const char* kCall = "GT>> sending notification call: ";
constexpr const char* kReturn = "GT>> sending notification return";
// The order matters: cancelling first removes the earlier reminder, so that sending leaves one and
// not two.
const std::vector<std::string> kScheduling = {"cancel", "channel channel_id", "send"};

TEST_F(ReminderTest, AFirstStartSchedulesOneDailyReminderEightHoursOnAndStoresTheLaunchTime) {
    random.draws = {1};
    start();

    EXPECT_EQ(prefs.GetInt(keys::kIsFirstLaunch), 1);
    EXPECT_EQ(prefs.GetString(keys::kNotificationTime), kLaunch);
    // One draw, whose upper bound follows the number of messages: the test with an empty list sees
    // 0 and 0.
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 3}}));
    EXPECT_EQ(gameLines(), std::vector<std::string>{std::string(kCall) + "Passengers are at the stop"});
    EXPECT_EQ(notifications.calls, kScheduling);

    NotificationChannel channel;
    channel.id = "channel_id";
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    channel.importance = NotificationImportance::High;
    channel.lockScreenVisibility = LockScreenVisibility::Private;
    EXPECT_EQ(notifications.channels.at(0), channel);
    // Pins the number behind the enumerator, which reordering the enum would change unnoticed by
    // the comparison above.
    EXPECT_EQ(static_cast<int>(channel.importance), 4);

    LocalNotification reminder;
    reminder.title = "Bus Route";
    reminder.text = "Passengers are at the stop";
    reminder.smallIcon = "app_icon";
    reminder.largeIcon = "app_icon";
    // Eight hours after the start at 18:07:09 on 5 March, so the date moves on as well.
    reminder.fireTime = at("2024-03-06T02:07:09.1234567+02:00");
    reminder.repeatInterval = std::chrono::duration_cast<Ticks>(24h);
    reminder.color = AccentColor{255, 68, 68, 255};
    ASSERT_EQ(notifications.sent.size(), 1u);
    EXPECT_EQ(notifications.sent[0].notification, reminder);
    EXPECT_EQ(notifications.sent[0].channelId, "channel_id");
    EXPECT_TRUE(diagnostics().empty());
}

// The window after the first start, both bounds excluded, measured between instants.
TEST_F(ReminderTest, AStartInsideTheWindowChangesNothingAndOneOnOrOutsideItReschedules) {
    // Zero counts as outside, which is what lets a first start, measured from the stamp it has
    // just stored, schedule at all. The reminder is due at 28800 s and the window closes 100 s
    // later, so a start at the very moment it is due still returns.
    const struct {
        Ticks sinceFirstStart;
        bool reschedules;
    } cases[] = {
        {0s, true},     {Ticks(1), false},         {1h, false},  {28800s, false},   {28900s - Ticks(1), false},
        {28900s, true}, {28900s + Ticks(1), true}, {240h, true}, {-Ticks(1), true},  // the clock was set back
        {-1h, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sinceFirstStart.count());
        log.clear();
        notifications = {};
        prefs.DeleteAll();
        prefs.SetString(keys::kNotificationTime, kLaunch);
        clock.set(at(kLaunch) + c.sinceFirstStart);
        // Each load brings a new manager, which starts on the step. Those kept from earlier cases
        // do not start again, hence a single call line per case.
        world->LoadScene(0);
        world->step();

        EXPECT_EQ(prefs.GetString(keys::kNotificationTime), kLaunch);  // never updated
        if (c.reschedules) {
            EXPECT_EQ(gameLines(), std::vector<std::string>{std::string(kCall) + "Your bus is waiting!"});
            EXPECT_EQ(notifications.calls, kScheduling);
            ASSERT_EQ(notifications.sent.size(), 1u);
            EXPECT_EQ(notifications.sent[0].notification.fireTime, clock.now() + 28800s);  // from this start
        } else {
            EXPECT_EQ(gameLines(), (std::vector<std::string>{std::string(kCall) + "Your bus is waiting!", kReturn}));
            EXPECT_TRUE(notifications.calls.empty());
        }
    }
}

// A change to or from daylight saving time between two starts moves the wall clock, not the
// time that has passed.
TEST_F(ReminderTest, TheWindowCountsRealTimeAcrossADaylightSavingChange) {
    // 28950 s after the first start, but the clocks went back an hour: 7 h 2 min 30 s on the wall.
    prefs.SetString(keys::kNotificationTime, "2024-10-26T20:00:00.0000000+02:00");
    // In UTC this runs from 18:00:00 to 02:02:30, 50 s past the window's end. Subtracting wall
    // clock times would give 25350 s and wrongly return.
    clock.set(at("2024-10-27T03:02:30.0000000+01:00"));
    start();
    EXPECT_EQ(notifications.calls, kScheduling);

    // 8 hours after it, when the clocks went forward: 9 hours on the wall, still inside.
    log.clear();
    notifications = {};
    prefs.SetString(keys::kNotificationTime, "2024-03-30T22:00:00.0000000+01:00");
    // From 21:00 to 05:00 in UTC, 28800 s; the wall clock difference of 32400 s would wrongly
    // reschedule.
    clock.set(at("2024-03-31T07:00:00.0000000+02:00"));
    reload();
    EXPECT_TRUE(notifications.calls.empty());
    EXPECT_EQ(gameLines().back(), kReturn);
}

TEST_F(ReminderTest, AnEmptyListOfMessagesDoesNothingButMarkTheFirstLaunch) {
    messages.clear();
    start();
    EXPECT_EQ(prefs.GetInt(keys::kIsFirstLaunch), 1);
    EXPECT_EQ(prefs.GetString(keys::kNotificationTime), "");
    // The draw is made even with nothing to choose from; no message is logged and no stamp stored
    // after it.
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(notifications.calls.empty());
}

TEST_F(ReminderTest, SetDefaultNotificationSchedulesLikeAStartAndLeavesIsFirstLaunchAlone) {
    start();
    // The start has set this to 1, so it is put to 0 to make a second write visible.
    prefs.SetInt(keys::kIsFirstLaunch, 0);
    notifications = {};
    // Exactly the window's upper bound, which is excluded, so the call schedules.
    clock.advance(28900s);
    manager().SetDefaultNotification();
    EXPECT_EQ(prefs.GetInt(keys::kIsFirstLaunch), 0);
    EXPECT_EQ(notifications.calls, kScheduling);

    // Inside the window it returns like a start does.
    notifications = {};
    // The test renews the stamp itself, because the manager never moves one it can read.
    prefs.SetString(keys::kNotificationTime, formatRoundTrip(clock.now()));
    clock.advance(1h);
    manager().SetDefaultNotification();
    EXPECT_TRUE(notifications.calls.empty());
    EXPECT_EQ(gameLines().back(), kReturn);
}

TEST_F(ReminderTest, ASavedTimeThatDoesNotReadIsReplacedByNowAndTheStartGoesOnAsAFirstOne) {
    // Each value breaks the format in one way: no date at all, a space for the T, six decimals in
    // place of seven, and no offset from UTC.
    const char* damaged[] = {"yesterday", "2024-03-05 18:07:09.1234567+02:00", "2024-03-05T18:07:09.123456+02:00",
                             "2024-03-05T18:07:09.1234567"};
    for (const char* value : damaged) {
        SCOPED_TRACE(value);
        log.clear();
        notifications = {};
        prefs.SetString(keys::kNotificationTime, value);
        world->LoadScene(0);
        world->step();
        EXPECT_EQ(prefs.GetString(keys::kNotificationTime), formatRoundTrip(clock.now()));
        // With the stamp replaced by now the elapsed time is 0, which is outside the window, so
        // the reminder is scheduled.
        EXPECT_EQ(notifications.calls, kScheduling);
        // Checked by ASSERT because the first entry is read next; the one complaint must quote the
        // damaged value.
        ASSERT_EQ(diagnostics().size(), 1u);
        EXPECT_NE(diagnostics()[0].find(value), std::string::npos) << diagnostics()[0];
    }
}

// The manager survives scene loads and any number of them may start: each acts by the same window,
// measured from the first one's time stamp.
TEST_F(ReminderTest, EveryManagerThatStartsRunsTheStepByTheFirstStartsTimeStamp) {
    // Set before the start, so that the scene comes up with a second manager.
    secondMessages = {"Second"};
    start();
    EXPECT_EQ(gameLines(),
              (std::vector<std::string>{std::string(kCall) + "Your bus is waiting!", std::string(kCall) + "Second"}));
    // Both saw elapsed 0: both reschedule, and cancelling first leaves one reminder.
    EXPECT_EQ(notifications.calls.size(), 6u);

    log.clear();
    notifications = {};
    clock.advance(1h);
    reload();
    int managers = 0;
    for (const auto& root : world->roots()) managers += root->GetComponent<MobileNotificationManager>() != nullptr;
    EXPECT_EQ(managers, 4);  // two kept from the first load, two new
    // Four managers but two pairs of lines: the kept ones stay silent, and both new ones find the
    // stamp an hour old.
    EXPECT_EQ(gameLines(), (std::vector<std::string>{std::string(kCall) + "Your bus is waiting!", kReturn,
                                                     std::string(kCall) + "Second", kReturn}));
    EXPECT_TRUE(notifications.calls.empty());
    EXPECT_EQ(prefs.GetString(keys::kNotificationTime), kLaunch);
}

// The first flag stores the present time if the key has none yet, and the second turns the sign
// round. An existing stamp is not overwritten, whatever the flags.
TEST_F(ReminderTest, GetGameTimeMeasuresEitherWayAndStoresOnlyWhenAskedTo) {
    const Services& s = world->services();
    EXPECT_EQ(MobileNotificationManager::GetGameTime(s, "Stamp", false, false), Ticks::zero());
    EXPECT_EQ(prefs.GetString("Stamp"), "");
    EXPECT_EQ(MobileNotificationManager::GetGameTime(s, "Stamp", true, false), Ticks::zero());
    EXPECT_EQ(prefs.GetString("Stamp"), kLaunch);

    // The odd last tick shows that the difference is kept whole; a pass through float would lose
    // it.
    clock.advance(Ticks(90'000'000'001));
    EXPECT_EQ(MobileNotificationManager::GetGameTime(s, "Stamp", true, false), Ticks(90'000'000'001));
    EXPECT_EQ(MobileNotificationManager::GetGameTime(s, "Stamp", true, true), -Ticks(90'000'000'001));
    EXPECT_EQ(prefs.GetString("Stamp"), kLaunch);
}

}  // namespace
}  // namespace br::test
