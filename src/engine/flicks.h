// Time in flicks: 1/705,600,000 s. Every common frame rate and every delay the game uses is a whole
// number of flicks, so waits and physics steps fall on exact frames.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>

namespace br::engine {

using Flicks = std::int64_t;

inline constexpr Flicks kFlicksPerSecond = 705'600'000;
inline constexpr Flicks kDefaultFrame = kFlicksPerSecond / 60;  // headless and test frame time
inline constexpr Flicks kFixedStep = kFlicksPerSecond / 50;     // 0.02 s physics step
inline constexpr Flicks kMaxFrame = kFlicksPerSecond / 3;       // longest frame time counted

inline Flicks secondsToFlicks(double seconds) {
    return static_cast<Flicks>(std::llround(seconds * static_cast<double>(kFlicksPerSecond)));
}
// A delay as game code writes it, a float literal (0.1f). Such a float lies a hair off the decimal it
// names: taken at face value 0.1f is one flick longer than 0.1 s and a tenth-of-a-second wait lands a
// frame late. It is therefore read as the shortest decimal that names it.
// Delays longer than about 31 years (and NaN or infinity) count as that long, so the count of flicks
// never overflows.
inline constexpr float kLongestDelay = 1e9f;
inline Flicks delayToFlicks(float seconds) {
    if (!(seconds < kLongestDelay)) seconds = kLongestDelay;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, seconds).ptr;
    double decimal = seconds;
    std::from_chars(text, end, decimal);
    return secondsToFlicks(decimal);
}
inline float flicksToSeconds(Flicks f) { return static_cast<float>(static_cast<double>(f) / kFlicksPerSecond); }

}  // namespace br::engine
