/*
 * Compares each new set of pairs with the previous one and reports the differences as events.
 */
#include "backends/bullet_physics/overlap_tracker.h"

#include <algorithm>
#include <iterator>

namespace br {

void OverlapTracker::update(std::vector<OverlapPair> found) {
    // Both set_difference calls need sorted input; current_ is sorted because it was an earlier
    // found.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    std::vector<OverlapPair> ended, begun;
    std::set_difference(current_.begin(), current_.end(), found.begin(), found.end(), std::back_inserter(ended));
    std::set_difference(found.begin(), found.end(), current_.begin(), current_.end(), std::back_inserter(begun));

    // Events last until the next update, ends before begins.
    events_.clear();
    for (const OverlapPair& pair : ended) events_.push_back({pair, false});
    for (const OverlapPair& pair : begun) events_.push_back({pair, true});
    current_ = std::move(found);
}

}  // namespace br
