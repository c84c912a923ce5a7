// One list of the scene index (engine/scene_index.h): members in scene order up to a point, then
// those that joined since, with a hole where a member left, until the list is next tidied.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene_object.h"

namespace br::engine {

// A member of a list of objects (by tag).
struct ObjectEntry {
    SceneObject* object = nullptr;

    bool empty() const { return object == nullptr; }
    std::uint64_t key() const { return object->sceneOrder_ << 32; }
    std::int32_t& position() const { return object->tagPosition_; }
};

// A member of a list of components (by class): the component, its object and its place there.
struct ComponentEntry {
    Component* component = nullptr;
    SceneObject* object = nullptr;
    std::uint32_t index = 0;  // in the object's components
    std::uint8_t list = 0;    // kAllList or kActiveList

    bool empty() const { return component == nullptr; }
    std::uint64_t key() const { return object->sceneOrder_ << 32 | index; }
    std::int32_t& position() const { return object->indexed_[index].position[list]; }
};

// Which of its class's two lists a component entry sits in (see ClassLists).
inline constexpr std::uint8_t kAllList = 0;
inline constexpr std::uint8_t kActiveList = 1;

template <class Entry>
class OrderedList {
public:
    // `keysFresh`: every object has its scene order number of numbering `epoch`.
    void add(const Entry& e, bool keysFresh, std::uint64_t epoch) {
        const bool inOrder = keysFresh && sortedEnd_ == entries_.size() &&
                             (entries_.size() == holes_ || (epoch == lastEpoch_ && e.key() > lastKey_));
        e.position() = static_cast<std::int32_t>(entries_.size());
        entries_.push_back(e);
        if (inOrder) {
            sortedEnd_ = entries_.size();
            lastKey_ = e.key();
            lastEpoch_ = epoch;
        }
    }
    // `mayCompact` false leaves the holes for compact(), as a scene's removal does.
    void remove(std::int32_t& position, bool mayCompact = true) {
        if (position < 0) return;
        entries_[static_cast<size_t>(position)] = Entry{};
        position = -1;
        ++holes_;
        // A list only its queries tidy would grow with every scene load for a class nobody asks
        // for; dropping the holes once they are half of it keeps every list as long as its members
        // at most twice over, at a cost spread over the removals that made them.
        if (mayCompact) compactIfMostlyHoles();
    }
    void compactIfMostlyHoles() {
        if (walkers == 0 && holes_ > kFewHoles && holes_ * 2 > entries_.size()) dropHoles();
    }
    // Drops every hole now, unless a walk is open over the list.
    void compact() {
        if (walkers == 0 && holes_ > 0) dropHoles();
    }
    bool needsOrdering() const { return sortedEnd_ < entries_.size(); }
    // Many left since the last tidy: worth compacting even when the order holds.
    bool worthCompacting() const { return holes_ > kFewHoles && holes_ * 4 > entries_.size(); }
    // Drops empty entries and puts the members that joined last in scene order. Keys must be fresh
    // when the list needs ordering.
    void tidy(std::uint64_t epoch);

    const std::vector<Entry>& entries() const { return entries_; }
    int walkers = 0;  // walks open over this list: it is not tidied under them

private:
    static constexpr size_t kFewHoles = 16;
    // Drops the empty entries, keeping the others' order.
    void dropHoles();

    std::vector<Entry> entries_;
    size_t sortedEnd_ = 0;
    size_t holes_ = 0;
    std::uint64_t lastKey_ = 0, lastEpoch_ = 0;
};

using ObjectList = OrderedList<ObjectEntry>;
using ComponentList = OrderedList<ComponentEntry>;

}  // namespace br::engine
