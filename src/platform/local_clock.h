// The local date and time.
#pragma once

#include <cstdint>

namespace br {

struct LocalDateTime {
    std::int64_t unixMicroseconds = 0;  // the instant
    int utcOffsetMinutes = 0;           // local offset from UTC at that instant
};

class ILocalClock {
public:
    virtual ~ILocalClock() = default;
    virtual LocalDateTime now() = 0;
};

}  // namespace br
