// The local date and time as the system has it.
#pragma once

#include <ctime>
#include <string>

#include "platform/local_clock.h"

namespace br {

// The system's real time, to 100 ns, and the local time zone's offset from UTC at that instant
// (the zone read again once each wall second, or when TZ changes, so a zone or daylight-saving
// change is seen within one). It keeps what it last read, so each thread that asks needs its own.
class SystemClock : public ILocalClock {
public:
    LocalDateTime now() override;

private:
    std::string zone_;  // TZ when the offset was found
    bool zoneSet_ = false;
    std::time_t offsetSecond_ = 0;
    int offsetMinutes_ = 0;
    bool offsetKnown_ = false;
};

}  // namespace br
