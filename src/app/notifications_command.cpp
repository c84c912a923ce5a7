/*
 * Does the work of the notifications subcommand: it prints the channels and scheduled
 * notifications kept in a data folder, or hands the due ones to a display and turns the outcome
 * into an exit code. Both entry points first make sure the store's file exists, then open it in
 * the mode that leaves a missing one absent. The store's diagnostics go to the same stream as the
 * command's output.
 */
#include "app/notifications_command.h"

#include <cstdlib>

#include "tools/scenario/scenario_notification_steps.h"
#include "backends/notifications/notification_store.h"
#include "backends/sqlite_prefs/data_dir.h"
#include "backends/notifications/scheduled_notifications.h"
#include "notifications/round_trip_time.h"

namespace br::app {

namespace {

namespace fs = std::filesystem;

// How long a delivery waits for the desktop's notification service before it gives up.
constexpr std::chrono::milliseconds kDisplayWait{5000};

// Writes each line as it comes: the command's own output and the store's diagnostics alike.
class StreamLog final : public IDeviceLog {
public:
    explicit StreamLog(std::ostream& out) : out_(out) {}
    void write(std::string_view line) override { out_ << line << '\n'; }
    void diagnostic(std::string_view line) override { out_ << kDiagnosticPrefix << line << '\n'; }

private:
    // Held by reference, so the stream has to outlive the log.
    std::ostream& out_;
};

// Built by appending: GCC 12 warns falsely about a chain of + here.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    out += s;
    out += '"';
    return out;
}
const char* yesNo(bool b) { return b ? "yes" : "no"; }

// The vibration values are joined with commas: 0, 250 and 100 print as 0,250,100, and an empty
// pattern prints as none.
void printChannel(const NotificationChannel& c, std::ostream& out) {
    std::string pattern;
    for (auto v : c.vibrationPattern) {
        if (!pattern.empty()) pattern += ',';
        pattern += std::to_string(v);
    }
    out << "channel " << quoted(c.id) << ": " << quoted(c.name) << ", " << quoted(c.description) << ", importance "
        << static_cast<int>(c.importance) << ", bypasses do-not-disturb " << yesNo(c.canBypassDnd) << ", badge "
        << yesNo(c.canShowBadge) << ", lights " << yesNo(c.enableLights) << ", vibration " << yesNo(c.enableVibration)
        << ", vibration pattern " << (pattern.empty() ? "none" : pattern) << ", lock-screen visibility "
        << static_cast<int>(c.lockScreenVisibility) << '\n';
}

void printScheduled(const ScheduledNotification& s, std::ostream& out) {
    const LocalNotification& n = s.notification;
    out << "notification " << s.id << " on " << quoted(s.channelId) << ": " << quoted(n.title) << " " << quoted(n.text)
        << ", next at " << formatRoundTrip(n.fireTime);
    if (n.repeatInterval)
        out << ", repeated every " << scenario::formatSeconds(*n.repeatInterval) << " s";
    else
        out << ", not repeated";
    out << '\n';
}

// Prints the explanation itself, so the callers just return 0: having nothing kept is not an
// error. A lookup that fails counts as absent instead of throwing.
bool absent(const fs::path& dataDir, std::ostream& out) {
    std::error_code ec;
    if (fs::exists(dataDir / NotificationStore::kFileName, ec)) return false;
    out << "no notifications are kept in " << dataDir.string()
        << " (the game has not scheduled any there, or its data was removed)\n";
    return true;
}

}  // namespace

// XDG_DATA_HOME counts only when it is set and absolute; otherwise HOME is used, so /home/me gives
// /home/me/.local/share/busroute. With no HOME either, the result is relative to the current
// folder.
fs::path notificationDataDir(const std::optional<std::string>& cliDir) {
    if (cliDir && cliDir->empty())
        throw DataDirError("--data-dir was given an empty path; pass the directory the game keeps its data in");
    if (cliDir) {
        std::error_code ec;
        fs::path dir = fs::absolute(*cliDir, ec);
        if (ec) throw DataDirError("cannot make the data directory path absolute: " + ec.message());
        return dir;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "busroute";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "busroute";
}

int listNotifications(const fs::path& dataDir, std::ostream& out) {
    if (absent(dataDir, out)) return 0;
    StreamLog log(out);
    NotificationStore store(dataDir, log, NotificationStore::Missing::LeaveAbsent);
    out << "notifications kept in " << store.path().string() << '\n';
    // Both lists are read before any entry is printed, so what the store reports while reading
    // them comes above the entries, not between them.
    const auto channels = store.channels();
    const auto scheduled = store.scheduled();
    if (channels.empty()) out << "no channels are registered\n";
    for (const auto& c : channels) printChannel(c, out);
    if (scheduled.empty()) out << "no notifications are scheduled\n";
    for (const auto& s : scheduled) printScheduled(s, out);
    return 0;
}

int deliverDueNotifications(const fs::path& dataDir, const LocalDateTime& now, NotificationDisplay& display,
                            std::ostream& out) {
    if (absent(dataDir, out)) return 0;
    StreamLog log(out);
    NotificationStore store(dataDir, log, NotificationStore::Missing::LeaveAbsent);
    ScheduledNotifications service(store, display, log);
    const int shown = service.deliverDue(now);
    // Waits up to five seconds before the report is written, so that answers arriving in that time
    // can still be part of it.
    const bool finished = display.finish(kDisplayWait);
    display.report(log);
    if (!finished)
        log.diagnostic("notifications: the desktop's notification service did not answer within " +
                       std::to_string(kDisplayWait.count() / 1000) + " s");
    out << shown << " notification(s) handed to the desktop at " << formatRoundTrip(now) << '\n';
    // The exit code follows the display, not the count: nothing due gives 0 if the display
    // finished without a failure, while a timeout gives 1 even if some were shown.
    return finished && !display.failed() ? 0 : 1;
}

}  // namespace br::app
