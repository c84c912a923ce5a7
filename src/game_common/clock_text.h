// The level clock's text: the remaining seconds in the numeric pattern "00".
#pragma once

#include <string>

namespace br {

// Rounded to the nearest whole number, halves away from zero, with at least two digits:
// 240 -> "240", 9.4 -> "09", 9.5 -> "10", 0.6 -> "01". A remainder that rounds to zero shows "00",
// also when it lies slightly below zero (the last counting frame can overshoot the limit).
std::string formatClockText(float seconds);

}  // namespace br
