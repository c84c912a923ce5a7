/*
 * Turns overlap reports into entry and exit calls. Reports only change a pair's state; refresh is
 * what calls the handlers, exits before entries. Every state change goes through settle, which
 * keeps the pair table, the index by object and the two owed sets in agreement. Dropping or
 * forgetting an object settles its pairs without calling a handler.
 */
#include "engine/trigger_tracker.h"

#include <algorithm>
#include <optional>

#include "platform/physics.h"
#include "platform/scene.h"

namespace br::engine {

namespace {
// An object without a collider counts as on, so a test can overlap bare objects.
bool collidersOn(const GameObject& o) {
    // One enabled box is enough; an object counts as off only when it has boxes and all are
    // disabled.
    bool hasCollider = false;
    for (int i = 0, n = o.componentCount(); i < n; ++i)
        if (auto* box = dynamic_cast<BoxCollider*>(o.component(i))) {
            hasCollider = true;
            if (box->enabled()) return true;
        }
    return !hasCollider;
}
}  // namespace

bool TriggerTracker::eligible(const Pair& pair) {
    GameObject* body = resolveObject(pair.body);
    GameObject* trigger = resolveObject(pair.trigger);
    return body && trigger && body->activeInHierarchy() && trigger->activeInHierarchy() && collidersOn(*body) &&
           collidersOn(*trigger);
}

void TriggerTracker::unindex(const Pair& pair, SlotId object) {
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return;
    std::erase(it->second, pair);
    // Empty lists are removed, so the index is empty whenever no pair is left.
    if (it->second.empty()) byObject_.erase(it);
}

void TriggerTracker::settle(const Pair& pair, State state) {
    auto it = pairs_.find(pair);
    if (!state.reported && !state.delivered) {
        if (it != pairs_.end()) {
            pairs_.erase(it);
            unindex(pair, pair.body);
            if (pair.trigger != pair.body) unindex(pair, pair.trigger);
        }
        owedEntry_.erase(pair);
        owedExit_.erase(pair);
        return;
    }
    if (it == pairs_.end()) {
        pairs_.emplace(pair, state);
        byObject_[pair.body].push_back(pair);
        // A pair with the same object at both ends is filed once, so a walk of that object's pairs
        // meets it once.
        if (pair.trigger != pair.body) byObject_[pair.trigger].push_back(pair);
    } else {
        it->second = state;
    }
    if (state.reported && !state.delivered)
        owedEntry_.insert(pair);
    else
        owedEntry_.erase(pair);
    if (state.delivered && !state.reported)
        owedExit_.insert(pair);
    else
        owedExit_.erase(pair);
}

// A delivered pair that ends and is reported again before a refresh returns to reported and
// delivered: the owed exit is cancelled and no second entry follows.
void TriggerTracker::report(SlotId body, SlotId trigger) {
    const Pair pair{body, trigger};
    auto it = pairs_.find(pair);
    State state = it == pairs_.end() ? State{} : it->second;
    if (state.reported) return;
    state.reported = true;
    settle(pair, state);
}

void TriggerTracker::unreport(SlotId body, SlotId trigger) {
    const Pair pair{body, trigger};
    auto it = pairs_.find(pair);
    if (it == pairs_.end() || !it->second.reported) return;
    // If the entry was never delivered, both flags are now false and the pair vanishes without
    // entry or exit.
    settle(pair, {false, it->second.delivered});
}

std::optional<TriggerTracker::Pair> TriggerTracker::nextAfter(const std::set<Pair>& owed,
                                                              const std::optional<Pair>& last) {
    // upper_bound needs only the value of the last pair, which may have left the set by now. The
    // search moves forward only, so a pass ends even if handlers make earlier pairs owed again.
    auto it = last ? owed.upper_bound(*last) : owed.begin();
    if (it == owed.end()) return std::nullopt;
    return *it;
}

void TriggerTracker::refresh() {
    // Each loop looks the next owed pair up afresh, after the last one handled: a handler may
    // settle pairs on either side of the one being delivered.
    for (auto pair = nextAfter(owedExit_, {}); pair; pair = nextAfter(owedExit_, pair)) {
        // Settled before the handlers run, so a report made by one starts a new state, whose entry
        // the second loop can still deliver. If either object is gone, the exit is dropped for
        // good.
        settle(*pair, {});
        GameObject* body = resolveObject(pair->body);
        GameObject* trigger = resolveObject(pair->trigger);
        if (!body || !trigger) continue;
        deliver_(*body, *trigger, false);
        deliver_(*trigger, *body, false);
    }
    for (auto pair = nextAfter(owedEntry_, {}); pair; pair = nextAfter(owedEntry_, pair)) {
        // An ineligible pair stays owed and is tried again at the next refresh.
        if (!eligible(*pair)) continue;
        settle(*pair, {true, true});
        GameObject* body = resolveObject(pair->body);
        GameObject* trigger = resolveObject(pair->trigger);
        deliver_(*body, *trigger, true);
        if (resolveObject(pair->trigger)) deliver_(*trigger, *body, true);
    }
}

void TriggerTracker::dropDelivered(SlotId object) {
    if (byObject_.empty()) return;  // asked for every object a deactivation reaches
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return;
    const std::vector<Pair> pairs = it->second;  // settling edits the index
    for (const Pair& pair : pairs) {
        auto p = pairs_.find(pair);
        // A pair still reported moves to the owed entries; one no longer reported disappears along
        // with its owed exit.
        if (p != pairs_.end() && p->second.delivered) settle(pair, {p->second.reported, false});
    }
}

void TriggerTracker::forget(SlotId object) {
    auto it = byObject_.find(object);
    if (it == byObject_.end()) return;
    // A copy, because settle removes each pair from the very list being walked.
    const std::vector<Pair> pairs = it->second;
    for (const Pair& pair : pairs) settle(pair, {});
}

}  // namespace br::engine
