// A notification display that keeps what it was asked to show, for tests and scenario runs.
#pragma once

#include <vector>

#include "platform/notification_display.h"

namespace br {

class RecordingDisplay final : public NotificationDisplay {
public:
    void show(const ShownNotification& notification) override { shown_.push_back(notification); }
    void closeAll() override { ++closes_; }
    const std::vector<ShownNotification>& shown() const { return shown_; }
    int closes() const { return closes_; }

private:
    std::vector<ShownNotification> shown_;
    int closes_ = 0;
};

}  // namespace br
