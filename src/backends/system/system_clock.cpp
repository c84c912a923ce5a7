#include <ctime>

#include "backends/system/system_clock.h"

namespace br {

LocalDateTime SystemClock::now() {
    const auto ticks = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());

    // glibc's localtime_r reads the time zone only once per process; tzset() picks up a zone
    // changed while the game runs. The offset is the one in force at this very instant, so a
    // daylight-saving change is seen as it happens.
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(ticks).count());
    std::tm local{};
    int offsetMinutes = 0;
    if (localtime_r(&seconds, &local) != nullptr) offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    return LocalDateTime{ticks, offsetMinutes};
}

}  // namespace br
