// The local notification service: the game's channels and schedule, kept in the data directory,
// and the showing of whatever comes due.
//
// Showing follows what a player expects of a reminder: a repeating notification missed while
// the game was closed is shown once, not once per missed repeat, and then waits for its next
// repeat after now; and no two notifications of the game are shown less than a day apart (one
// that comes due sooner is passed over, a repeating one until its next repeat).
#pragma once

#include <filesystem>
#include <optional>

#include "backends/notifications/notification_store.h"
#include "platform/device_log.h"
#include "platform/notification_display.h"
#include "platform/notifications.h"

namespace br {

class ScheduledNotifications final : public ILocalNotifications {
public:
    // The least time between the fire times of two notifications shown.
    static constexpr Ticks kLeastGap = std::chrono::hours(24);

    ScheduledNotifications(NotificationStore& store, NotificationDisplay& display, IDeviceLog& log);

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, std::string_view channelId) override;

    // Shows every notification due at `now`, moves repeating ones to their next repeat after `now`
    // and drops the others; then writes what the display has to say. Returns how many were shown.
    // Cheap when nothing is due, so a running game calls it every frame.
    int deliverDue(const LocalDateTime& now);

    std::vector<NotificationChannel> channels() { return store_.channels(); }
    std::vector<ScheduledNotification> scheduled() { return store_.scheduled(); }
    NotificationStore& store() { return store_; }
    NotificationDisplay& display() { return display_; }

private:
    void refreshNextDue();

    NotificationStore& store_;
    NotificationDisplay& display_;
    IDeviceLog& log_;
    std::optional<Ticks> nextDue_;  // the earliest fire time scheduled
};

}  // namespace br
