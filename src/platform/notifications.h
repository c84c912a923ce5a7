// The local notification service: reminders that the device shows at a given time, on a channel
// the game registers, kept by the service across runs of the game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_clock.h"

namespace br {

// How strongly a channel's notifications interrupt, on the service's own scale.
enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };

// Who sees a channel's notifications on a locked screen.
enum class LockScreenVisibility : int { Private = 0, Public = 1, Secret = -1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<std::int64_t> vibrationPattern;  // milliseconds, off and on in turn; empty for none
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// 8 bits per channel.
struct AccentColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(AccentColor, AccentColor) = default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    LocalDateTime fireTime;
    std::optional<Ticks> repeatInterval;  // none: shown once
    std::optional<AccentColor> color;
    // The options a reminder leaves at zero, false or none.
    int style = 0;
    int number = 0;
    bool shouldAutoCancel = false;
    std::string group;
    bool groupSummary = false;
    int groupAlertBehaviour = 0;
    std::string sortKey;
    std::string intentData;
    bool showTimestamp = false;
    std::optional<LocalDateTime> customTimestamp;

    friend bool operator==(const LocalNotification&, const LocalNotification&) = default;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // Removes every notification of the app, scheduled or shown.
    virtual void CancelAllNotifications() = 0;
    // Creates the channel, or updates the one with the same id.
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on the channel `channelId`: shown at its fire time and again after
    // each repeat interval. Returns the identifier the service gives it.
    virtual int SendNotification(const LocalNotification& notification, std::string_view channelId) = 0;
};

}  // namespace br
