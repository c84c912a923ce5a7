// Notifications on the desktop through its notification service over D-Bus (GDBus). A
// service that is missing or slow never holds up the game: the calls run on a thread of their own,
// started at the first notification, and what goes wrong is written once, on the main thread.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/notification_display.h"

namespace br {

class DesktopDisplay final : public NotificationDisplay {
public:
    // `appName` names the game to the notification service.
    explicit DesktopDisplay(std::string appName);
    // Waits briefly for notifications still being handed to the service, then drops them, closing
    // the connection under a call the service never answers, and ends its worker thread.
    ~DesktopDisplay() override;
    DesktopDisplay(const DesktopDisplay&) = delete;
    DesktopDisplay& operator=(const DesktopDisplay&) = delete;

    void show(const ShownNotification& notification) override;
    void closeAll() override;
    void report(IDeviceLog& log) override;
    bool finish(std::chrono::milliseconds limit) override;
    bool failed() const override;

    // Worker threads of any display still running: none once every display is gone.
    static int runningWorkers();

    struct State;

private:
    void start();
    std::string appName_;
    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace br
