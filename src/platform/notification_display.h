// Where a notification that comes due is put in front of the player: the desktop's notification
// service, or a recording one (platform/null/recording_display.h) in tests and scenario runs.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/device_log.h"
#include "platform/notifications.h"

namespace br {

struct ShownNotification {
    std::string title;
    std::string text;
    std::string icon;
    NotificationImportance importance = NotificationImportance::Default;
    std::optional<AccentColor> color;
};

class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    // Hands the notification over and returns at once; showing it may take its time.
    virtual void show(const ShownNotification& notification) = 0;
    // Takes away every notification this display has shown.
    virtual void closeAll() = 0;
    // Writes what the display has to say since the last call; on the main thread.
    virtual void report(IDeviceLog& log) { (void)log; }
    // Waits at most `limit` for everything handed over to be done; false when time ran out.
    virtual bool finish(std::chrono::milliseconds limit) {
        (void)limit;
        return true;
    }
    // True once a notification handed over could not be shown.
    virtual bool failed() const { return false; }
};

}  // namespace br
