// A notification service for tests: sends nothing and keeps every call the game makes of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/notifications.h"

namespace br {

// Every call, in order.
class RecordingNotifications final : public ILocalNotifications {
public:
    struct Sent {
        LocalNotification notification;
        std::string channelId;
    };
    std::vector<std::string> calls;  // "cancel", "channel <id>", "send"
    std::vector<NotificationChannel> channels;
    std::vector<Sent> sent;

    void CancelAllNotifications() override { calls.push_back("cancel"); }
    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        calls.push_back("channel " + channel.id);
        channels.push_back(channel);
    }
    int SendNotification(const LocalNotification& notification, std::string_view channelId) override {
        calls.push_back("send");
        sent.push_back({notification, std::string(channelId)});
        return static_cast<int>(sent.size());
    }
};

}  // namespace br
