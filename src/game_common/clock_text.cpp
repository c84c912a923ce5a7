/*
 * Rounds before formatting, so sign and padding follow the whole number: -0.4 shows "00" and -3
 * shows "-03".
 */
#include "game_common/clock_text.h"

#include <cmath>
#include <cstdlib>

namespace br {

std::string formatClockText(float seconds) {
    const long long whole = std::llround(static_cast<double>(seconds));  // halves away from zero
    std::string digits = std::to_string(std::llabs(whole));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return whole < 0 ? "-" + digits : digits;
}

}  // namespace br
