// A component looked up on an object or its ancestors every frame, found again only when one of the
// objects looked at has gained a component since: components are only ever added to an object
// (they go with it), so the same component counts on the same objects give the same answer, for a
// fraction of the casts.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br::vehicle {

template <class T>
class FoundComponent {
public:
    // The first T on `from` (when `fromItself`) or else on its nearest ancestor with one, as
    // GetComponent finds it; null when none has one.
    T* find(const GameObject& from, bool fromItself) {
        if (!stillHolds(from, fromItself)) {
            from_ = &from;
            fromItself_ = fromItself;
            seen_.clear();
            found_ = nullptr;
            for (const GameObject* o = fromItself ? &from : from.parent(); o && !found_; o = o->parent()) {
                seen_.push_back({o, o->componentCount()});
                found_ = o->template GetComponent<T>();
            }
        }
        return found_;
    }

private:
    bool stillHolds(const GameObject& from, bool fromItself) const {
        if (&from != from_ || fromItself != fromItself_ || seen_.empty()) return false;
        for (const Seen& s : seen_)
            if (s.object->componentCount() != s.components) return false;
        return true;
    }

    struct Seen {
        const GameObject* object;
        int components;
    };
    const GameObject* from_ = nullptr;
    bool fromItself_ = false;
    std::vector<Seen> seen_;  // from the first object looked at up to the one holding `found_`
    T* found_ = nullptr;
};

}  // namespace br::vehicle
