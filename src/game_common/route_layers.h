// The collision layers the route's rules read: a coin is an object on kCoinLayer, a pick-up point
// one on kPickupLayer (the content puts them there). Whatever else reads them (the drive check,
// the window's colours) takes them from here, so a change of layer cannot leave one reader behind.
#pragma once

namespace br {

inline constexpr int kCoinLayer = 13;
inline constexpr int kPickupLayer = 11;

}  // namespace br
