// The local date and time: the real one, and a settable one for tests and scenario runs.
#pragma once

#include <chrono>

#include "platform/local_clock.h"

namespace br {

// The system's real time and the local time zone's offset from UTC at that instant.
class SystemClock : public ILocalClock {
public:
    LocalDateTime now() override;
};

// Reads whatever it was last set to.
class FixedClock : public ILocalClock {
public:
    explicit FixedClock(LocalDateTime at = {}) : at_(at) {}
    LocalDateTime now() override { return at_; }
    void set(LocalDateTime at) { at_ = at; }
    void advance(std::chrono::microseconds by) { at_.unixMicroseconds += by.count(); }

private:
    LocalDateTime at_;
};

}  // namespace br
