/*
 * Schedules a repeating reminder at each start unless the start falls inside the quiet window.
 * Start leads to CreateAndroidNotification, which picks a text, asks GetGameTime how long ago the
 * stored time stamp was made, and then either returns or replaces the schedule. The time stamp in
 * the preferences is the state shared between runs: it is written when empty or unreadable and
 * otherwise left as it is, so elapsed time keeps counting from the first recorded start.
 */
#include "notifications/mobile_notification_manager.h"

#include "game_common/prefs_keys.h"
#include "notifications/round_trip_time.h"
#include "platform/app_settings.h"
#include "platform/device_log.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace br {

namespace {

NotificationChannel reminderChannel() {
    NotificationChannel c;
    c.id = MobileNotificationManager::kChannelId;
    c.name = "Default Channel";
    c.description = "Generic notifications";
    c.importance = NotificationImportance::High;
    c.canBypassDnd = false;
    c.canShowBadge = false;
    c.enableLights = false;
    c.enableVibration = false;
    c.lockScreenVisibility = LockScreenVisibility::Private;
    return c;
}

}  // namespace

void MobileNotificationManager::describe(Describer& d) {
    d.field("messages", messages);
    d.op("CreateAndroidNotification", this, &MobileNotificationManager::CreateAndroidNotification);
    d.op("SetDefaultNotification", this, &MobileNotificationManager::SetDefaultNotification);
}

void MobileNotificationManager::Awake() { gameObject().keepAcrossSceneLoads(); }

void MobileNotificationManager::Start() {
    IPreferences& prefs = *services().prefs;
    if (prefs.GetInt(keys::kIsFirstLaunch) == 0) prefs.SetInt(keys::kIsFirstLaunch, 1);
    CreateAndroidNotification();
}

void MobileNotificationManager::SetDefaultNotification() { CreateAndroidNotification(); }

void MobileNotificationManager::CreateAndroidNotification() {
    const Services& s = services();
    // Drawn before the list is looked at: an empty list takes its number from the sequence too.
    const int index = s.random->Range(0, static_cast<int>(messages.size()));
    // Leaving here comes before the time stamp is read or stored, so without messages no first
    // start is recorded and an existing schedule stays.
    if (messages.empty()) return;
    const std::string& message = messages[static_cast<std::size_t>(index)];
    Log("GT>> sending notification call: " + message);

    const Ticks elapsed = GetGameTime(s, keys::kNotificationTime, true, false);
    // A first start reads as zero and must go on to schedule, hence the strict lower bound. After
    // 2 hours (7200 s) the call returns; after 9 hours (32400 s) it schedules anew. A negative
    // span, from a clock set back, schedules too.
    if (elapsed > Ticks::zero() && elapsed < kQuietWindow) {
        Log("GT>> sending notification return");
        return;
    }

    ILocalNotifications& service = *s.notifications;
    // Cancelling comes before sending, or the repeating reminder of an earlier start would go on
    // beside the new one.
    service.CancelAllNotifications();
    service.RegisterNotificationChannel(reminderChannel());

    LocalNotification reminder;
    reminder.title = s.settings->productName();
    reminder.text = message;
    reminder.smallIcon = "app_icon";
    reminder.largeIcon = "app_icon";
    reminder.fireTime = s.clock->now() + kFireDelay;
    reminder.repeatInterval = std::chrono::duration_cast<Ticks>(std::chrono::days(1));
    reminder.color = AccentColor{255, 68, 68, 255};
    service.SendNotification(reminder, kChannelId);
}

Ticks MobileNotificationManager::GetGameTime(const Services& services, std::string_view key, bool setIfNull,
                                             bool isInverse) {
    const std::string stored = services.prefs->GetString(key);
    if (stored.empty()) {
        if (setIfNull) SetGameTime(services, key);
        return Ticks::zero();
    }
    std::string why;
    const auto then = parseRoundTrip(stored, &why);
    if (!then) {
        services.log->diagnostic("MobileNotificationManager: the saved \"" + std::string(key) + "\" (\"" + stored +
                                 "\") is not a date and time in form \"O\": " + why +
                                 "; it is replaced by the current time");
        // This replacement happens even when setIfNull is false, unlike the empty case above.
        SetGameTime(services, key);
        return Ticks::zero();
    }
    const LocalDateTime now = services.clock->now();
    // With 10:00 stored and 12:00 now, the result is 2 hours, or -2 hours when inverse.
    return isInverse ? *then - now : now - *then;
}

void MobileNotificationManager::SetGameTime(const Services& services, std::string_view key) {
    services.prefs->SetString(key, formatRoundTrip(services.clock->now()));
}

}  // namespace br
