/*
 * Sets and moves the scenario's clock, and compares the notification service's channels, schedule
 * and display with what a line expects. The two checks of a setting look its name up in a table of
 * small readers, each of which turns one field into text, so a new setting needs only a new table
 * entry. Seconds are parsed and printed in whole ticks, without floating point, so no tick is lost
 * to rounding. One piece of state lasts from step to step: run.shownSeen, which expect-shown moves
 * forward.
 */
#include "tools/scenario/scenario_notification_steps.h"

#include <cstdint>
#include <functional>
#include <map>

#include "tools/scenario/scenario_values.h"
#include "notifications/round_trip_time.h"
#include "platform/null/recording_display.h"

namespace br::app::scenario {

namespace {

// Keeps the sums in parseSecondsExactly() within 64 bits: 10^10 seconds of 10^7 ticks are 10^17,
// and the type holds about 9.2 * 10^18.
constexpr std::int64_t kLongestJumpSeconds = 10'000'000'000;
// The fixed seven decimals in the parser and the printer rest on this being 10,000,000; another
// tick length would need both changed.
constexpr std::int64_t kTicksPerSecond = Ticks::period::den;

std::string yesNo(bool b) { return b ? "true" : "false"; }

void stepClockSet(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "clock-set YYYY-MM-DDTHH:MM:SS.FFFFFFF+HH:MM")) return;
    std::string why;
    // On failure the parser's reason goes into the message and the clock keeps its time.
    const auto at = parseRoundTrip(l.words[1].text, &why);
    if (!at) return run.stepError(l, "not a date and time in form \"O\": " + why);
    run.clock().set(*at);
}

void stepClockAdvance(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "clock-advance SECONDS")) return;
    // The sign is kept, so "-3600" hands the clock a negative step of one hour.
    const auto by = parseSecondsExactly(l.words[1].text);
    if (!by) return run.stepError(l, "SECONDS must be a number with at most 7 decimals, within 10000000000 either way");
    run.clock().advance(*by);
}

void expectClock(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-clock YYYY-MM-DDTHH:MM:SS.FFFFFFF+HH:MM")) return;
    // Compared as text, not as a moment: the same instant written with another offset, or with
    // fewer decimals, does not match. The expected text is not parsed, so a malformed one fails
    // the check and is no step error.
    const std::string got = formatRoundTrip(run.clock().now());
    run.check(l.number, got == l.words[1].text, "expect-clock: expected " + l.words[1].text + ", got " + got);
}

using ChannelReader = std::function<std::string(const NotificationChannel&)>;
// Built on the first call and then shared. Returning a reference matters: expectChannel() compares
// an iterator from one call with end() from another, and both must belong to the same map.
const std::map<std::string, ChannelReader>& channelSettings() {
    static const std::map<std::string, ChannelReader> settings = {
        {"name", [](const NotificationChannel& c) { return c.name; }},
        {"description", [](const NotificationChannel& c) { return c.description; }},
        {"importance", [](const NotificationChannel& c) { return std::to_string(static_cast<int>(c.importance)); }},
        {"bypass-dnd", [](const NotificationChannel& c) { return yesNo(c.canBypassDnd); }},
        {"badge", [](const NotificationChannel& c) { return yesNo(c.canShowBadge); }},
        {"lights", [](const NotificationChannel& c) { return yesNo(c.enableLights); }},
        {"vibration", [](const NotificationChannel& c) { return yesNo(c.enableVibration); }},
        {"vibration-pattern",
         [](const NotificationChannel& c) {
             std::string out;
             // Pulses of 0, 250 and 500 read "0,250,500", without spaces. An empty pattern reads
             // "none", so a line has a visible word to expect.
             for (auto v : c.vibrationPattern) {
                 if (!out.empty()) out += ',';
                 out += std::to_string(v);
             }
             return out.empty() ? std::string("none") : out;
         }},
        {"lock-screen",
         [](const NotificationChannel& c) { return std::to_string(static_cast<int>(c.lockScreenVisibility)); }},
    };
    return settings;
}

using NotificationReader = std::function<std::string(const ScheduledNotification&)>;
// Shared in the same way as the channel table. Only the channel is read from the schedule's entry
// itself; the other settings come from the notification inside it.
const std::map<std::string, NotificationReader>& notificationSettings() {
    static const std::map<std::string, NotificationReader> settings = {
        {"channel", [](const ScheduledNotification& s) { return s.channelId; }},
        {"title", [](const ScheduledNotification& s) { return s.notification.title; }},
        {"text", [](const ScheduledNotification& s) { return s.notification.text; }},
        {"small-icon", [](const ScheduledNotification& s) { return s.notification.smallIcon; }},
        {"large-icon", [](const ScheduledNotification& s) { return s.notification.largeIcon; }},
        {"fire-time", [](const ScheduledNotification& s) { return formatRoundTrip(s.notification.fireTime); }},
        {"repeat",
         [](const ScheduledNotification& s) {
             // A daily repeat reads "86400"; a notification without an interval reads "none".
             return s.notification.repeatInterval ? formatSeconds(*s.notification.repeatInterval) : "none";
         }},
        {"color",
         [](const ScheduledNotification& s) {
             // The optional must be tested before it is read. The parts are joined by commas
             // alone, and VALUE has to be written the same way.
             if (!s.notification.color) return std::string("none");
             const AccentColor c = *s.notification.color;
             return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                    std::to_string(c.a);
         }},
        {"style", [](const ScheduledNotification& s) { return std::to_string(s.notification.style); }},
        {"number", [](const ScheduledNotification& s) { return std::to_string(s.notification.number); }},
        {"auto-cancel", [](const ScheduledNotification& s) { return yesNo(s.notification.shouldAutoCancel); }},
        {"group", [](const ScheduledNotification& s) { return s.notification.group; }},
        {"group-summary", [](const ScheduledNotification& s) { return yesNo(s.notification.groupSummary); }},
        {"group-alert",
         [](const ScheduledNotification& s) { return std::to_string(s.notification.groupAlertBehaviour); }},
        {"sort-key", [](const ScheduledNotification& s) { return s.notification.sortKey; }},
        {"intent-data", [](const ScheduledNotification& s) { return s.notification.intentData; }},
        {"show-timestamp", [](const ScheduledNotification& s) { return yesNo(s.notification.showTimestamp); }},
        {"custom-timestamp",
         [](const ScheduledNotification& s) {
             return s.notification.customTimestamp ? formatRoundTrip(*s.notification.customTimestamp) : "none";
         }},
    };
    return settings;
}

// A template because the two tables hold different reader types; only the keys are used. The map
// is sorted, so error messages list the names in alphabetical order.
template <class Map>
std::string settingNames(const Map& map) {
    std::string out;
    for (const auto& [name, read] : map) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

void expectChannel(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 3, 3, "expect-channel ID SETTING VALUE")) return;
    const std::string& id = l.words[1].text;
    const auto setting = channelSettings().find(l.words[2].text);
    // Settled before the channels are searched, so a misspelt setting is reported as such even
    // when the channel is missing too.
    if (setting == channelSettings().end())
        return run.stepError(l, "SETTING is one of " + settingNames(channelSettings()));
    // The first channel with this ID decides, and the return inside the loop means that the
    // failure below is reached only when none matched.
    for (const NotificationChannel& c : run.session().notifications().channels()) {
        if (c.id != id) continue;
        const std::string got = setting->second(c);
        return run.check(l.number, got == l.words[3].text,
                         "expect-channel " + id + " " + setting->first + ": expected " + quote(l.words[3].text) +
                             ", got " + quote(got));
    }
    run.fail(l.number, "expect-channel: no channel " + quote(id) + " is registered");
}

void expectNotifications(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "expect-notifications N")) return;
    const auto want = parseInt(l.words[1].text);
    // A negative count has to be refused here, because the cast below would turn -1 into a huge
    // unsigned number.
    if (!want || *want < 0) return run.stepError(l, "N must be a whole number, 0 or more");
    const std::size_t got = run.session().notifications().scheduled().size();
    run.check(l.number, got == static_cast<std::size_t>(*want),
              "expect-notifications: expected " + l.words[1].text + " scheduled, got " + std::to_string(got));
}

void expectNotification(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 2, 2, "expect-notification SETTING VALUE")) return;
    const auto setting = notificationSettings().find(l.words[1].text);
    if (setting == notificationSettings().end())
        return run.stepError(l, "SETTING is one of " + settingNames(notificationSettings()));
    const auto scheduled = run.session().notifications().scheduled();
    // A setting is only clear in meaning when there is one notification to read. The test also
    // keeps front() from being called on an empty list.
    if (scheduled.size() != 1)
        return run.fail(l.number, "expect-notification: expected one notification scheduled, there are " +
                                      std::to_string(scheduled.size()));
    const std::string got = setting->second(scheduled.front());
    run.check(l.number, got == l.words[2].text,
              "expect-notification " + setting->first + ": expected " + quote(l.words[2].text) + ", got " + quote(got));
}

void expectShown(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 2, "expect-shown N [\"TEXT\"]")) return;
    const auto want = parseInt(l.words[1].text);
    if (!want || *want < 0) return run.stepError(l, "N must be a whole number, 0 or more");
    // Only a recording display can say what was shown. With another one the question has no
    // answer, which is a step error and not a failed expectation.
    auto* recording = dynamic_cast<RecordingDisplay*>(&run.session().notifications().display());
    if (!recording) return run.stepError(l, "shown notifications are not recorded in this run");
    const auto& shown = recording->shown();
    // Counts what is new since the last expect-shown: with 5 recorded and 3 seen, 2. The
    // subtraction is unsigned, so the record must not become shorter than shownSeen.
    const std::size_t got = shown.size() - run.shownSeen;
    // Moved on before the comparison, so that a failed check uses up its notifications too and the
    // next one counts afresh.
    run.shownSeen = shown.size();
    if (got != static_cast<std::size_t>(*want))
        return run.fail(l.number, "expect-shown: expected " + l.words[1].text +
                                      " notification(s) shown since the last check, got " + std::to_string(got));
    // The text is compared with the last notification of the whole record. With N of 0 that is one
    // which an earlier check has counted already.
    if (l.words.size() == 3) {
        const std::string last = shown.empty() ? std::string("none") : quote(shown.back().text);
        return run.check(
            l.number, !shown.empty() && shown.back().text == l.words[2].text,
            "expect-shown: expected the last one shown to read " + quote(l.words[2].text) + ", got " + last);
    }
    // The count alone was asked for and it matched; the branch above records its own result
    // through check().
    run.pass();
}

}  // namespace

// Reads sign, whole part and fraction separately and joins them as integers. "-0.5" gives whole 0
// and fraction 5,000,000, and so -5,000,000 ticks; the sign is kept apart because a whole part of
// 0 could not carry it.
std::optional<Ticks> parseSecondsExactly(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        i = 1;
    }
    std::int64_t whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Tested after each digit, so a very long number stops long before the multiplication
        // could overflow.
        if (whole > kLongestJumpSeconds) return std::nullopt;
    }
    // At least one digit must stand before the point: "", "-" and ".5" are refused.
    if (digits == 0) return std::nullopt;
    std::int64_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        std::size_t fractionDigits = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fractionDigits) {
            // An eighth decimal is refused, even a zero, instead of being rounded away.
            if (fractionDigits == 7) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
        if (fractionDigits == 0) return std::nullopt;
        // Fills up to seven places, so that the digits count ticks: ".25" is read as 25 and
        // becomes 2,500,000.
        for (; fractionDigits < 7; ++fractionDigits) fraction *= 10;
    }
    // Whatever is left over makes the text invalid, as in "1e3" or "5s".
    if (i != text.size()) return std::nullopt;
    const std::int64_t ticks = whole * kTicksPerSecond + fraction;
    // The whole part may equal the limit, so "10000000000.5" gets past the digit loop and is
    // stopped here.
    if (ticks > kLongestJumpSeconds * kTicksPerSecond) return std::nullopt;
    return Ticks(negative ? -ticks : ticks);
}

std::string formatSeconds(Ticks ticks) {
    const std::int64_t t = ticks.count();
    // Negated as an unsigned number, because the lowest 64-bit value has no positive counterpart
    // and negating it as signed would overflow.
    const std::uint64_t magnitude = t < 0 ? 0 - static_cast<std::uint64_t>(t) : static_cast<std::uint64_t>(t);
    std::string out = t < 0 ? "-" : "";
    out += std::to_string(magnitude / kTicksPerSecond);
    std::uint64_t fraction = magnitude % kTicksPerSecond;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Leading zeros are put back before the trailing ones go: 500,000 ticks become "0500000"
        // and then "05", which prints as "0.05". The fraction is not 0, so the trimming always
        // meets a digit to stop at.
        digits.insert(0, 7 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

void addNotificationSteps(ScenarioSteps& steps) {
    steps.insert({
        {"clock-set", &stepClockSet},
        {"clock-advance", &stepClockAdvance},
        {"expect-clock", &expectClock},
        {"expect-channel", &expectChannel},
        {"expect-notifications", &expectNotifications},
        {"expect-notification", &expectNotification},
        {"expect-shown", &expectShown},
    });
}

}  // namespace br::app::scenario
