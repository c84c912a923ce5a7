#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "notifications/round_trip_time.h"

namespace br {
namespace {

using namespace std::chrono;

// The instant of a UTC reading, worked out by the standard library's calendar, not by the code
// under test.
Ticks utc(year_month_day date, hours h, minutes m, seconds s, std::int64_t ticks) {
    return duration_cast<Ticks>(sys_days(date).time_since_epoch() + h + m + s) + Ticks(ticks);
}

struct RoundTrip {
    const char* text;
    Ticks instant;
    int offsetMinutes;
};

TEST(RoundTripTime, ReadsTheInstantAndOffsetAndWritesTheSameTextBack) {
    const RoundTrip cases[] = {
        // The form's own example: two hours east of UTC.
        {"2024-03-05T18:07:09.1234567+02:00", utc(2024y / 3 / 5, 16h, 7min, 9s, 1234567), 120},
        // West of UTC, with half an hour, late on the last day of a year: the instant is in the next.
        {"2023-12-31T23:59:59.9999999-05:30", utc(2024y / 1 / 1, 5h, 29min, 59s, 9999999), -330},
        // Early on New Year's Day east of UTC: the instant is still in the old year.
        {"2025-01-01T00:30:00.0000000+01:00", utc(2024y / 12 / 31, 23h, 30min, 0s, 0), 60},
        {"2000-01-01T00:00:00.0000000+00:00", utc(2000y / 1 / 1, 0h, 0min, 0s, 0), 0},
        // Leap days, one that centuries skip and one that 400 years keep.
        {"2024-02-29T12:00:00.0000001+14:00", utc(2024y / 2 / 28, 22h, 0min, 0s, 1), 840},
        {"2000-02-29T23:59:59.5000000-12:00", utc(2000y / 3 / 1, 11h, 59min, 59s, 5000000), -720},
        // Both ends of the years the form holds, and before the Unix epoch.
        {"0001-01-01T00:00:00.0000000+00:00", utc(1y / 1 / 1, 0h, 0min, 0s, 0), 0},
        {"9999-12-31T23:59:59.9999999+00:00", utc(9999y / 12 / 31, 23h, 59min, 59s, 9999999), 0},
        {"1969-12-31T23:59:59.9999999+00:00", Ticks(-1), 0},
    };
    for (const RoundTrip& c : cases) {
        std::string why;
        const auto parsed = parseRoundTrip(c.text, &why);
        ASSERT_TRUE(parsed) << c.text << ": " << why;
        EXPECT_EQ(parsed->sinceEpoch, c.instant) << c.text;
        EXPECT_EQ(parsed->utcOffsetMinutes, c.offsetMinutes) << c.text;
        EXPECT_EQ(formatRoundTrip(*parsed), c.text);
    }
}

TEST(RoundTripTime, RefusesEverythingButTheExactForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-03-05T18:07:09.123456+02:00", "6 digits"},
        {"2024-03-05T18:07:09.12345678+02:00", "8 digits"},
        {"2024-03-05T18:07:09+02:00", "not 33"},
        {"2024-03-05T18:07:09.1234567", "not 33"},
        {"2024-03-05T18:07:09.1234567Z", "not 33"},
        {"2024-03-05 18:07:09.1234567+02:00", "'T'"},
        {"2024-03-05T18:07:09.1234567+02:00 ", "not 33"},
        {"2024-03-05T18:07:09.1234567+02:00x", "not 33"},
        {" 2024-03-05T18:07:09.1234567+02:00", "not 33"},
        {" 024-03-05T18:07:09.1234567+02:00", "digit"},
        {"2024-03-05T18:07:09.1234567+0200", "not 33"},
        {"2024-03-05T18:07:09.1234567*02:00", "sign"},
        {"+024-03-05T18:07:09.1234567+02:00", "digit"},
        {"2023-02-29T18:07:09.1234567+02:00", "no such date"},
        {"1900-02-29T18:07:09.1234567+02:00", "no such date"},
        {"2024-13-05T18:07:09.1234567+02:00", "no such date"},
        {"2024-04-31T18:07:09.1234567+02:00", "no such date"},
        {"0000-01-01T00:00:00.0000000+00:00", "no such date"},
        {"2024-03-05T24:00:00.0000000+02:00", "no such time"},
        {"2024-03-05T18:60:09.1234567+02:00", "no such time"},
        {"2024-03-05T18:07:60.1234567+02:00", "no such time"},
        {"2024-03-05T18:07:09.1234567+14:01", "beyond 14:00"},
        {"2024-03-05T18:07:09.1234567-02:60", "beyond 14:00"},
        {"", "not 33"},
        // Digits of other scripts are not digits of this form, whatever the locale.
        {"\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4-03-05T18:07:09.123+02:00", "expected"},
    };
    for (auto [text, reason] : cases) {
        std::string why;
        EXPECT_FALSE(parseRoundTrip(text, &why)) << '"' << text << '"';
        EXPECT_NE(why.find(reason), std::string::npos) << '"' << text << "\": " << why;
    }
}

TEST(RoundTripTime, WritesTheLocalReadingOfTheInstant) {
    // One instant seen from three zones.
    const Ticks instant = utc(2024y / 3 / 31, 0h, 30min, 0s, 42);
    EXPECT_EQ(formatRoundTrip({instant, 0}), "2024-03-31T00:30:00.0000042+00:00");
    EXPECT_EQ(formatRoundTrip({instant, 120}), "2024-03-31T02:30:00.0000042+02:00");
    EXPECT_EQ(formatRoundTrip({instant, -45}), "2024-03-30T23:45:00.0000042-00:45");
    // The offset written as read: a zero offset with a minus sign means the same instant.
    EXPECT_EQ(parseRoundTrip("2024-03-31T00:30:00.0000042-00:00")->sinceEpoch, instant);
}

}  // namespace
}  // namespace br
