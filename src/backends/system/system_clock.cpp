#include <cstdlib>
#include <ctime>

#include "backends/system/system_clock.h"

namespace br {

LocalDateTime SystemClock::now() {
    const auto ticks = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(ticks).count());

    // Zone offsets change only on whole seconds, so the one found for this second holds for all
    // of it, unless TZ names another zone. Reading the zone (tzset(), which picks up a zone changed
    // while the game runs) looks at the zone file each time, far too much to pay every frame.
    const char* zone = std::getenv("TZ");
    const bool sameZone = zone ? zoneSet_ && zone_ == zone : !zoneSet_;
    if (!offsetKnown_ || seconds != offsetSecond_ || !sameZone) {
        zoneSet_ = zone != nullptr;
        zone_ = zone ? zone : "";
        tzset();
        std::tm local{};
        offsetMinutes_ = localtime_r(&seconds, &local) != nullptr ? static_cast<int>(local.tm_gmtoff / 60) : 0;
        offsetSecond_ = seconds;
        offsetKnown_ = true;
    }
    return LocalDateTime{ticks, offsetMinutes_};
}

}  // namespace br
