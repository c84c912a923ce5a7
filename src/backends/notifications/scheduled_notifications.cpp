/*
 * Decides when stored notifications are shown. Requests go straight to the store, and nextDue_
 * keeps the earliest fire time in memory so that deliverDue can tell without a query that nothing
 * is due. When something is, deliverDue walks the schedule in order of fire time, shows or passes
 * over each due entry, then reschedules or removes it and works out nextDue_ anew. The store and
 * display are held by reference and must outlive this object.
 */
#include "backends/notifications/scheduled_notifications.h"

#include <algorithm>

namespace br {

ScheduledNotifications::ScheduledNotifications(NotificationStore& store, NotificationDisplay& display, IDeviceLog& log)
    : store_(store), display_(display), log_(log) {
    // The store may already hold a schedule from an earlier run, which would not be noticed until
    // nextDue_ is set.
    refreshNextDue();
}

void ScheduledNotifications::refreshNextDue() {
    nextDue_.reset();
    for (const ScheduledNotification& s : store_.scheduled())
        if (!nextDue_ || s.notification.fireTime.sinceEpoch < *nextDue_) nextDue_ = s.notification.fireTime.sinceEpoch;
}

// Channels and the time of the last showing stay, so the gap still applies to whatever is
// scheduled next.
void ScheduledNotifications::CancelAllNotifications() {
    store_.removeAllScheduled();
    display_.closeAll();
    nextDue_.reset();
}

void ScheduledNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    store_.putChannel(channel);
}

int ScheduledNotifications::SendNotification(const LocalNotification& notification, std::string_view channelId) {
    // A repeat of zero or less would come due again at once, for ever: it is shown once instead.
    LocalNotification n = notification;
    if (n.repeatInterval && n.repeatInterval->count() <= 0) {
        log_.diagnostic("notifications: a repeat interval of zero or less is not a repeat; \"" + n.title +
                        "\" is shown once");
        n.repeatInterval.reset();
    }
    const int id = store_.addScheduled(n, channelId);
    // Only an earlier fire time changes the cached one, which spares a read of the whole schedule.
    if (!nextDue_ || n.fireTime.sinceEpoch < *nextDue_) nextDue_ = n.fireTime.sinceEpoch;
    return id;
}

int ScheduledNotifications::deliverDue(const LocalDateTime& now) {
    int shownCount = 0;
    if (nextDue_ && *nextDue_ <= now.sinceEpoch) {
        std::vector<NotificationChannel> channels = store_.channels();
        std::optional<LocalDateTime> last = store_.lastShown();
        // scheduled() returns a copy, so changing or removing rows inside the loop does not
        // disturb it, and a repeat moved on is not met again in this pass.
        for (const ScheduledNotification& s : store_.scheduled()) {
            const LocalNotification& n = s.notification;
            if (n.fireTime.sinceEpoch > now.sinceEpoch) break;  // in order of fire time
            // The latest repeat at or before now stands for every one missed.
            LocalDateTime occurrence = n.fireTime;
            // Whole intervals are counted by integer division: due Monday 09:00, every 24 hours,
            // now Wednesday 15:00 makes 54 / 24 = 2, so the occurrence is Wednesday 09:00 and the
            // next Thursday 09:00. It relies on SendNotification having dropped intervals of zero
            // or less.
            if (n.repeatInterval)
                occurrence = occurrence + ((now - n.fireTime) / *n.repeatInterval) * *n.repeatInterval;

            // The gap runs between fire times, not moments of showing: 23 hours is passed over,
            // exactly 24 is shown. Passing over leaves last unchanged, though the entry is still
            // rescheduled or removed below.
            if (last && occurrence - *last < kLeastGap) {
                log_.diagnostic("notifications: \"" + n.text +
                                "\" passed over: the last one was shown less than a day before");
            } else {
                ShownNotification shown{n.title, n.text, n.smallIcon, NotificationImportance::Default, n.color};
                const auto channel = std::find_if(channels.begin(), channels.end(),
                                                  [&](const NotificationChannel& c) { return c.id == s.channelId; });
                // A notification whose channel was not registered keeps the default importance.
                if (channel != channels.end()) shown.importance = channel->importance;
                display_.show(shown);
                store_.setLastShown(occurrence);
                last = occurrence;
                ++shownCount;
                log_.diagnostic("notifications: showing \"" + n.title + ": " + n.text + "\"");
            }
            if (n.repeatInterval)
                store_.setFireTime(s.id, occurrence + *n.repeatInterval);
            else
                store_.removeScheduled(s.id);
        }
        refreshNextDue();
    }
    // Runs on each call, even with nothing due, so the display's messages do not wait for the next
    // notification.
    display_.report(log_);
    return shownCount;
}

}  // namespace br
