// Time in flicks: 1/705,600,000 s. Every common frame rate and every delay the game uses is a whole
// number of flicks, so waits and physics steps fall on exact frames.
#pragma once

#include <cmath>
#include <cstdint>

namespace br::engine {

using Flicks = std::int64_t;

inline constexpr Flicks kFlicksPerSecond = 705'600'000;
inline constexpr Flicks kDefaultFrame = kFlicksPerSecond / 60;   // headless and test frame time
inline constexpr Flicks kFixedStep = kFlicksPerSecond / 50;      // 0.02 s physics step
inline constexpr Flicks kMaxFrame = kFlicksPerSecond / 3;        // longest frame time counted

inline Flicks secondsToFlicks(double seconds) {
    return static_cast<Flicks>(std::llround(seconds * static_cast<double>(kFlicksPerSecond)));
}
inline float flicksToSeconds(Flicks f) { return static_cast<float>(static_cast<double>(f) / kFlicksPerSecond); }

}  // namespace br::engine
