// busroute notifications: what the notification service keeps, and the showing of what is due for
// players who run it from a scheduler of their own while the game is closed.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/local_clock.h"
#include "platform/notification_display.h"

namespace br::app {

// The data directory as the game would use it (--data-dir, else $XDG_DATA_HOME/busroute, else
// ~/.local/share/busroute), without creating it: a removed install stays removed. Throws
// DataDirError for an empty --data-dir.
std::filesystem::path notificationDataDir(const std::optional<std::string>& cliDir);

// Lists the channels and the scheduled notifications with their next fire times.
int listNotifications(const std::filesystem::path& dataDir, std::ostream& out);

// Shows whatever is due at `now` through `display`, waits a little for the display to take it,
// and says how many it handed over. Non-zero when the display could not show them.
int deliverDueNotifications(const std::filesystem::path& dataDir, const LocalDateTime& now,
                            NotificationDisplay& display, std::ostream& out);

}  // namespace br::app
