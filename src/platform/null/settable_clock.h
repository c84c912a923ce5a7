// A local clock for tests and scenario runs: reads whatever it was last set to, moved on by every
// advance since.
#pragma once

#include <ctime>
#include <string>

#include "platform/local_clock.h"

namespace br {

class SettableClock : public ILocalClock {
public:
    explicit SettableClock(LocalDateTime at = {}) : at_(at) {}
    LocalDateTime now() override { return at_; }
    void set(LocalDateTime at) { at_ = at; }
    // Moves the instant, keeping the offset; a negative step sets the clock back.
    void advance(Ticks by) { at_.sinceEpoch += by; }

private:
    LocalDateTime at_;
};

}  // namespace br
