// The longest run the command line and scenario files may ask for. The runtime's clock counts
// flicks in 64 bits, which last about 13 billion seconds; a billion seconds (about 31 years, the
// longest delay the runtime counts as well) keeps every frame count and time far inside that.
#pragma once

namespace br::app {

inline constexpr double kLongestRunSeconds = 1e9;
inline constexpr long long kMostRunFrames = 60'000'000'000LL;  // kLongestRunSeconds at 60 frames a second

// The largest size limit for scene files --max-scene-file-mb takes: far above any scene, and its
// count of bytes cannot overflow.
inline constexpr long long kMostSceneFileMegabytes = 1'048'576;  // a terabyte

}  // namespace br::app
