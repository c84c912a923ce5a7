// The local date and time as the system has it.
#pragma once

#include "platform/local_clock.h"

namespace br {

// The system's real time, to 100 ns, and the local time zone's offset from UTC at that instant.
class SystemClock : public ILocalClock {
public:
    LocalDateTime now() override;
};

}  // namespace br
