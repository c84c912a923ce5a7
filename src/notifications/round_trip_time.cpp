/*
 * Converts between a LocalDateTime, which holds an instant and an offset in minutes, and a text of
 * exactly 33 characters. Formatting adds the offset to get the local reading, and parsing
 * subtracts it again. Parsing checks the length first, then separators, sign, digits and ranges.
 * That order matters, because the reads at fixed positions stay inside the text only once the
 * length is known.
 */
#include "notifications/round_trip_time.h"

#include <cstdint>
#include <cstdio>

namespace br {

namespace {

using namespace std::chrono;

// Fixed positions of "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm".
constexpr std::size_t kLength = 33;
constexpr int kLongestOffsetMinutes = 14 * 60;

struct Field {
    std::size_t at;
    std::size_t digits;
};
// Zero-based start and digit count. Character 27, between the fraction and the offset's hours, is
// the sign, which parseRoundTrip checks by itself because it may be either of two characters.
constexpr Field kYear{0, 4}, kMonth{5, 2}, kDay{8, 2}, kHour{11, 2}, kMinute{14, 2}, kSecond{17, 2}, kFraction{20, 7},
    kOffsetHours{28, 2}, kOffsetMinutes{31, 2};

struct Separator {
    std::size_t at;
    char what;
    const char* name;
};
constexpr Separator kSeparators[] = {{4, '-', "'-' after the year"},         {7, '-', "'-' after the month"},
                                     {10, 'T', "'T' between date and time"}, {13, ':', "':' after the hours"},
                                     {16, ':', "':' after the minutes"},     {19, '.', "'.' before the fraction"},
                                     {30, ':', "':' inside the offset"}};

// Needs a text that reaches to the field's end. On false, `value` may hold part of a number.
bool readDigits(std::string_view text, Field f, std::int64_t& value) {
    value = 0;
    for (std::size_t i = f.at; i < f.at + f.digits; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<LocalDateTime> refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// Why `text` is not of the form's length, in the words a reader would use.
std::string lengthProblem(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos) {
        std::size_t digits = 0;
        while (dot + 1 + digits < text.size() && text[dot + 1 + digits] >= '0' && text[dot + 1 + digits] <= '9')
            ++digits;
        // A fraction such as ".123" explains the wrong length by itself; with exactly seven digits
        // the fault lies elsewhere, so the general message follows.
        if (digits != 7) return "the fraction of a second has " + std::to_string(digits) + " digits, not 7";
    }
    return "it is " + std::to_string(text.size()) +
           " characters long, not 33 (the offset missing, or something before or after the date and time)";
}

}  // namespace

std::string formatRoundTrip(const LocalDateTime& at) {
    const Ticks local = at.sinceEpoch + minutes(at.utcOffsetMinutes);
    // Rounding down rather than toward zero keeps the time of day non-negative before 1970: one
    // tick before the epoch becomes 1969-12-31 at 23:59:59.9999999.
    const sys_days day = floor<days>(sys_time<Ticks>(local));
    const year_month_day date{day};
    const Ticks ofDay = local - duration_cast<Ticks>(day.time_since_epoch());
    const hh_mm_ss<Ticks> time{ofDay};
    // The sign is printed separately, so the division works on the magnitude: -330 minutes gives
    // "-05:30".
    const int offset = at.utcOffsetMinutes < 0 ? -at.utcOffsetMinutes : at.utcOffsetMinutes;
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld%c%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()),
                  at.utcOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return out;
}

std::optional<LocalDateTime> parseRoundTrip(std::string_view text, std::string* why) {
    if (text.size() != kLength) return refuse(why, lengthProblem(text));
    for (const Separator& s : kSeparators)
        if (text[s.at] != s.what) return refuse(why, std::string("expected ") + s.name);
    const char sign = text[27];
    if (sign != '+' && sign != '-') return refuse(why, "expected the offset's sign, '+' or '-'");

    std::int64_t y, mo, d, h, mi, s, frac, oh, om;
    const std::pair<Field, std::int64_t*> fields[] = {{kYear, &y},        {kMonth, &mo},       {kDay, &d},
                                                      {kHour, &h},        {kMinute, &mi},      {kSecond, &s},
                                                      {kFraction, &frac}, {kOffsetHours, &oh}, {kOffsetMinutes, &om}};
    for (auto [field, value] : fields)
        if (!readDigits(text, field, *value))
            return refuse(why, "expected a digit at character " + std::to_string(field.at + 1));

    const year_month_day date{year(static_cast<int>(y)), month(static_cast<unsigned>(mo)),
                              day(static_cast<unsigned>(d))};
    // Year 0 needs its own test because date.ok() accepts it.
    if (y == 0 || !date.ok()) return refuse(why, "there is no such date");
    if (h > 23 || mi > 59 || s > 59) return refuse(why, "there is no such time of day");
    // Testing the total lets 14:00 (840 minutes) pass while 14:01 (841) is refused.
    if (om > 59 || oh * 60 + om > kLongestOffsetMinutes) return refuse(why, "the offset is beyond 14:00");

    // The sign covers hours and minutes together, so "-05:30" becomes -330, not -270.
    const int offset = static_cast<int>((sign == '-' ? -1 : 1) * (oh * 60 + om));
    const Ticks local =
        duration_cast<Ticks>(sys_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s)) + Ticks(frac);
    // Local time less the offset gives the instant: 18:07 at +02:00 is stored as 16:07 UTC with
    // offset 120.
    return LocalDateTime{local - minutes(offset), offset};
}

}  // namespace br
