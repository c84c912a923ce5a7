// The lists the runtime keeps so that nothing walks the object tree to find things: objects active
// in the hierarchy by tag, and components by class, all of them and those on active objects.
// SceneObject and World keep them up to date as objects are built, activate, deactivate, change
// tag and go; readers get them in scene order (parents before children, siblings in order,
// components in order on their object).
//
// A walk over a list tolerates changes made during it: a member that leaves is skipped, one that
// joins waits for the next walk. A list is put back in order when it is next asked for with no walk
// of it open, so a walk begun inside another walk of the same list may see the members that joined
// since in the order they joined.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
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

inline constexpr std::uint8_t kAllList = 0;
inline constexpr std::uint8_t kActiveList = 1;

// Members in scene order up to `sortedEnd_`, then those that joined since; a member that left
// leaves an empty entry until the list is tidied.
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
    void remove(std::int32_t& position) {
        if (position < 0) return;
        entries_[static_cast<size_t>(position)] = Entry{};
        position = -1;
        ++holes_;
    }
    bool needsOrdering() const { return sortedEnd_ < entries_.size(); }
    // Many left since the last tidy: worth compacting even when the order holds.
    bool worthCompacting() const { return holes_ > 16 && holes_ * 4 > entries_.size(); }
    // Drops empty entries and puts the members that joined last in scene order. Keys must be fresh
    // when the list needs ordering.
    void tidy(std::uint64_t epoch);

    const std::vector<Entry>& entries() const { return entries_; }
    int walkers = 0;  // walks open over this list: it is not tidied under them

private:
    std::vector<Entry> entries_;
    size_t sortedEnd_ = 0;
    size_t holes_ = 0;
    std::uint64_t lastKey_ = 0, lastEpoch_ = 0;
};

using ObjectList = OrderedList<ObjectEntry>;
using ComponentList = OrderedList<ComponentEntry>;

// The components of one class: all of them, and those whose object is active in the hierarchy.
struct ClassLists {
    ComponentList lists[2];
    // Any member, to ask what the class is.
    Component* sample() const;
};

// A walk in scene order over one or more lists, yielding T*. With more than one list (a query for
// a base class that several classes implement) the lists are merged by scene order.
template <class Entry, class T>
class IndexRange {
public:
    IndexRange() = default;
    IndexRange(std::vector<OrderedList<Entry>*> lists, bool enabledOnly)
        : lists_(std::move(lists)), enabledOnly_(enabledOnly) {
        for (auto* l : lists_) {
            ++l->walkers;
            cursors_.push_back({0, l->entries().size()});
        }
        advance();
    }
    IndexRange(IndexRange&& other) noexcept { *this = std::move(other); }
    IndexRange& operator=(IndexRange&& other) noexcept {
        std::swap(lists_, other.lists_);
        std::swap(cursors_, other.cursors_);
        std::swap(current_, other.current_);
        std::swap(enabledOnly_, other.enabledOnly_);
        return *this;
    }
    IndexRange(const IndexRange&) = delete;
    IndexRange& operator=(const IndexRange&) = delete;
    ~IndexRange() {
        for (auto* l : lists_) --l->walkers;
    }

    struct End {};
    class Iterator {
    public:
        explicit Iterator(IndexRange& r) : range_(&r) {}
        T* operator*() const { return range_->current_; }
        Iterator& operator++() {
            range_->advance();
            return *this;
        }
        bool operator==(End) const { return range_->current_ == nullptr; }

    private:
        IndexRange* range_;
    };
    Iterator begin() { return Iterator(*this); }
    End end() const { return {}; }
    // The first member, or null.
    T* front() const { return current_; }

private:
    struct Cursor {
        size_t at, end;
    };
    static T* itemOf(const ObjectEntry& e) { return e.object; }
    static T* itemOf(const ComponentEntry& e) { return static_cast<T*>(e.component); }
    bool skipped(const Entry& e) const {
        if (e.empty()) return true;
        if constexpr (std::is_same_v<Entry, ComponentEntry>) return enabledOnly_ && !e.component->enabled();
        return false;
    }

    void advance() {
        current_ = nullptr;
        Cursor* best = nullptr;
        std::uint64_t bestKey = 0;
        for (size_t i = 0; i < lists_.size(); ++i) {
            Cursor& c = cursors_[i];
            const auto& entries = lists_[i]->entries();
            // The list may have grown since the walk began; members past `end` wait for the next.
            while (c.at < c.end && skipped(entries[c.at])) ++c.at;
            if (c.at == c.end) continue;
            const std::uint64_t key = lists_.size() == 1 ? 0 : entries[c.at].key();
            if (!best || key < bestKey) {
                best = &c;
                bestKey = key;
                current_ = itemOf(entries[c.at]);
            }
        }
        if (best) ++best->at;
    }

    std::vector<OrderedList<Entry>*> lists_;
    std::vector<Cursor> cursors_;
    T* current_ = nullptr;
    bool enabledOnly_ = false;
};

using ObjectRange = IndexRange<ObjectEntry, SceneObject>;
template <class T>
using ComponentRange = IndexRange<ComponentEntry, T>;

class SceneIndex {
public:
    explicit SceneIndex(const std::vector<std::unique_ptr<SceneObject>>& roots) : roots_(roots) {}
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    // Objects active in the hierarchy with this tag.
    ObjectRange objectsWithTag(std::string_view tag);
    // Components that `isClass` takes, from every object or from objects active in the hierarchy;
    // `enabledOnly` keeps those enabled as well. `isClass` must answer by class alone: it is asked
    // once per class.
    ComponentRange<Component> components(bool (*isClass)(Component*), std::uint8_t list, bool enabledOnly) {
        return {listsOf(isClass, list), enabledOnly};
    }
    template <class T>
    ComponentRange<T> componentsOf(std::uint8_t list, bool enabledOnly) {
        return {listsOf(&isA<T>, list), enabledOnly};
    }
    // Whether `a` comes before `b` in scene order.
    bool precedes(const SceneObject& a, const SceneObject& b);

private:
    friend class SceneObject;
    friend class World;

    template <class T>
    static bool isA(Component* c) {
        return dynamic_cast<T*>(c) != nullptr;
    }

    // Kept up to date by SceneObject and World.
    void objectCreated(SceneObject& o);
    void objectDestroyed(SceneObject& o);
    void tagChanged(SceneObject& o);
    // After o.activeInHierarchy_ changed.
    void activityChanged(SceneObject& o);
    // After a component was added at the end of o's components.
    void componentAttached(SceneObject& o);

    // The lists of every class `isClass` takes, ready to walk.
    std::vector<ComponentList*> listsOf(bool (*isClass)(Component*), std::uint8_t list);
    void listByTag(SceneObject& o);
    void unlistByTag(SceneObject& o);
    ObjectList& tagList(const std::string& tag);
    ClassLists& classLists(const Component& c);
    const std::vector<ClassLists*>& classesTaken(bool (*isClass)(Component*));
    // Numbers every object in scene order, when objects were created since the last numbering.
    void renumber();
    template <class Entry>
    void prepare(OrderedList<Entry>& list);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Taken {
        std::vector<ClassLists*> yes;
        std::vector<ClassLists*> unknown;  // empty when last asked: no member to ask
        size_t classesSeen = 0;
    };

    const std::vector<std::unique_ptr<SceneObject>>& roots_;
    bool keysFresh_ = true;
    std::uint64_t epoch_ = 1;  // bumped by every renumbering
    std::unordered_map<std::string, std::unique_ptr<ObjectList>, StringHash, std::equal_to<>> tags_;
    std::unordered_map<std::type_index, ClassLists*> classByType_;
    std::vector<std::unique_ptr<ClassLists>> classes_;
    std::unordered_map<bool (*)(Component*), Taken> taken_;
};

}  // namespace br::engine
