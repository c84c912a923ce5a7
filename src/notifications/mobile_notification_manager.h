// The daily reminder: at a game start, one local notification 8 hours later, repeated every day,
// with a text picked at random from `messages`. A start soon after the first recorded start leaves
// the schedule alone; any later start cancels the app's notifications and schedules anew.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/local_clock.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace br {

class MobileNotificationManager final : public Component {
public:
    BR_COMPONENT_TYPE("MobileNotificationManager")

    // The reminder's fire delay, and the window after the first start in which a start changes
    // nothing: 100 s longer than the delay, both bounds excluded.
    static constexpr Ticks kFireDelay = std::chrono::seconds(28800);
    static constexpr Ticks kQuietWindow = std::chrono::seconds(28900);
    static constexpr const char* kChannelId = "channel_id";

    std::vector<std::string> messages;

    void describe(Describer& d) override;
    void Awake() override;
    void Start() override;

    void CreateAndroidNotification();
    void SetDefaultNotification();

    // The time since the one stored under `key` (until it when `isInverse`). An empty value reads
    // as zero, after storing the current time when `setIfNull`; so does a value that does not read
    // in form "O", which is replaced by the current time with one diagnostic line, so that a
    // damaged value cannot stop every later reminder.
    static Ticks GetGameTime(const Services& services, std::string_view key, bool setIfNull, bool isInverse);
    // Stores the current local time under `key` in form "O".
    static void SetGameTime(const Services& services, std::string_view key);
};

}  // namespace br
