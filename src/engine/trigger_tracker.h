// Which body/trigger pairs overlap, which of them have had their entry delivered, and what is owed
// at the next refresh (entries for reported pairs that have none yet, exits for delivered pairs no
// longer reported). Pairs are indexed by object, so deactivating or removing an object touches only
// its own pairs, and a refresh with nothing owed costs nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/slot_hash.h"
#include "platform/handle.h"

namespace br {
class GameObject;
}

namespace br::engine {

class TriggerTracker {
public:
    // Delivers an entry (enter = true) or an exit to the receiver's components, `other` being the
    // object at the other end of the pair.
    using Deliver = std::function<void(GameObject& receiver, GameObject& other, bool enter)>;

    explicit TriggerTracker(Deliver deliver) : deliver_(std::move(deliver)) {}

    // The physics (or a test) reports that a pair starts or stops overlapping.
    void report(SlotId body, SlotId trigger);
    void unreport(SlotId body, SlotId trigger);

    // Exits for delivered pairs no longer reported, then entries for reported pairs that are
    // eligible (both objects active, colliders on) and not yet delivered, each group in pair order.
    // Handlers may switch objects and colliders on and off while this runs.
    void refresh();

    // The object was deactivated or its collider switched off: its delivered pairs are dropped
    // without exit. Those still reported are owed an entry again once eligible.
    void dropDelivered(SlotId object);
    // The object is being removed: every pair it is part of goes, without exit.
    void forget(SlotId object);

    bool empty() const { return pairs_.empty(); }

private:
    struct Pair {
        SlotId body, trigger;
        auto operator<=>(const Pair&) const = default;
    };
    struct State {
        bool reported = false;
        bool delivered = false;
    };

    // Files the pair under its new state: into or out of the owed sets, and out of every index once
    // it is neither reported nor delivered.
    void settle(const Pair& pair, State state);
    void unindex(const Pair& pair, SlotId object);
    static bool eligible(const Pair& pair);
    // The first owed pair after `last` (the first of all without one), or none.
    static std::optional<Pair> nextAfter(const std::set<Pair>& owed, const std::optional<Pair>& last);

    Deliver deliver_;
    std::map<Pair, State> pairs_;
    std::unordered_map<SlotId, std::vector<Pair>, SlotHash> byObject_;
    std::set<Pair> owedEntry_;  // reported, not delivered
    std::set<Pair> owedExit_;   // delivered, not reported
};

}  // namespace br::engine
