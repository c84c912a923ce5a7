// The local date and time.
#pragma once

#include <chrono>
#include <cstdint>

namespace br {

// 100-nanosecond ticks: the finest step of a saved time stamp (seven fractional digits).
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

struct LocalDateTime {
    Ticks sinceEpoch{0};       // the instant, counted from 1970-01-01T00:00:00Z
    int utcOffsetMinutes = 0;  // local offset from UTC at that instant

    // The same instant seen from the same zone, `by` later.
    LocalDateTime operator+(Ticks by) const { return {sinceEpoch + by, utcOffsetMinutes}; }
    // Instants are compared, never wall-clock readings, so a daylight-saving change shifts nothing.
    friend Ticks operator-(const LocalDateTime& a, const LocalDateTime& b) { return a.sinceEpoch - b.sinceEpoch; }
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class ILocalClock {
public:
    virtual ~ILocalClock() = default;
    virtual LocalDateTime now() = 0;
};

}  // namespace br
