// The notification service's own saved data: registered channels, scheduled notifications and
// when the last one was shown, in an SQLite file of its own in the data directory
// ("notifications.sqlite3"), apart from the preferences so that clearing saved progress never
// touches the schedule and the other way round.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_log.h"
#include "platform/notifications.h"

namespace br {

struct ScheduledNotification {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
};

class NotificationStore {
public:
    static constexpr const char* kFileName = "notifications.sqlite3";
    // Marks the file as ours in the SQLite header ("BRNT").
    static constexpr int kApplicationId = 0x42524E54;
    // The layout this build reads and writes (PRAGMA user_version).
    static constexpr int kFormatVersion = 1;

    // Game runs create the file when it is missing; the notifications command only reads an
    // existing one, so looking at a removed install does not bring its data back.
    enum class Missing { Create, LeaveAbsent };

    // Opens the store in `dataDir`. A damaged file is moved aside (reported in `log`) and a fresh
    // one started; when no file can be used at all the store lives in memory for this run, with
    // one diagnostic saying why. Never throws.
    NotificationStore(const std::filesystem::path& dataDir, IDeviceLog& log, Missing missing = Missing::Create);
    ~NotificationStore();
    NotificationStore(const NotificationStore&) = delete;
    NotificationStore& operator=(const NotificationStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // False when Missing::LeaveAbsent found no file: the store is empty and writes nothing.
    bool present() const { return db_ != nullptr; }
    // True when what is written outlives this run.
    bool persistent() const { return persistent_; }

    void removeAllScheduled();
    void putChannel(const NotificationChannel& channel);
    int addScheduled(const LocalNotification& notification, std::string_view channelId);
    void setFireTime(int id, LocalDateTime next);
    void removeScheduled(int id);

    std::vector<NotificationChannel> channels();
    // In order of fire time, then of scheduling.
    std::vector<ScheduledNotification> scheduled();

    // The fire time of the last notification shown, kept across cancels: the gap between two
    // showings is measured from it.
    std::optional<LocalDateTime> lastShown();
    void setLastShown(LocalDateTime at);

private:
    struct Problem {
        bool damaged = false;
        std::string reason;
    };
    std::optional<Problem> openFile(bool create);
    std::optional<Problem> checkSchema();
    void openInMemory(const std::string& why);
    bool run(const char* what, sqlite3_stmt* statement);
    sqlite3_stmt* prepare(const char* sql);
    void close();

    IDeviceLog& log_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    bool reportedWriteFailure_ = false;
};

}  // namespace br
