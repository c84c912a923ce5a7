/*
 * Holds the two ways a list sheds its holes: tidy() also restores scene order, while dropHoles()
 * only closes the gaps. Both move entries, so both rewrite the position each member keeps for its
 * own removal.
 */
#include "engine/ordered_list.h"

#include <algorithm>

namespace br::engine {

template <class Entry>
void OrderedList<Entry>::tidy(std::uint64_t epoch) {
    size_t out = 0, sortedOut = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].empty()) continue;
        entries_[out++] = entries_[i];
        // Counts the survivors of the ordered part. For A, hole, C, D with three ordered places,
        // out ends at 3 and sortedOut at 2, so only D is sorted and merged.
        if (i < sortedEnd_) sortedOut = out;
    }
    entries_.resize(out);
    holes_ = 0;
    if (sortedOut < out) {
        // Members join in small runs (an activated subtree joins in scene order), so the tail is
        // sorted on its own and merged into the ordered part.
        const auto byKey = [](const Entry& a, const Entry& b) { return a.key() < b.key(); };
        const auto middle = entries_.begin() + static_cast<std::ptrdiff_t>(sortedOut);
        std::sort(middle, entries_.end(), byKey);
        std::inplace_merge(entries_.begin(), middle, entries_.end(), byKey);
    }
    sortedEnd_ = out;
    for (size_t i = 0; i < out; ++i) entries_[i].position() = static_cast<std::int32_t>(i);
    lastKey_ = out ? entries_.back().key() : 0;
    lastEpoch_ = epoch;
}

template <class Entry>
void OrderedList<Entry>::dropHoles() {
    size_t out = 0, sortedOut = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].empty()) continue;
        entries_[out] = entries_[i];
        entries_[out].position() = static_cast<std::int32_t>(out);
        ++out;
        if (i < sortedEnd_) sortedOut = out;
    }
    entries_.resize(out);
    // lastKey_ may stay that of a removed member; it is still no lower than the ordered keys left.
    sortedEnd_ = sortedOut;
    holes_ = 0;
}

// The member bodies above are visible only here, so another entry type needs its own line to link.
template class OrderedList<ObjectEntry>;
template class OrderedList<ComponentEntry>;

}  // namespace br::engine
