// A walk in scene order over lists of the scene index (engine/scene_index.h).
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/inline_list.h"
#include "engine/ordered_list.h"

namespace br::engine {

// A walk in scene order over one or more lists, yielding T*. With more than one list (a query for
// a base class that several classes implement) the lists are merged by scene order.
template <class Entry>
using IndexLists = InlineList<OrderedList<Entry>*, 4>;

template <class Entry, class T>
class IndexRange {
public:
    IndexRange() = default;
    IndexRange(IndexLists<Entry> lists, bool enabledOnly) : lists_(std::move(lists)), enabledOnly_(enabledOnly) {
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

    IndexLists<Entry> lists_;
    InlineList<Cursor, 4> cursors_;
    T* current_ = nullptr;
    bool enabledOnly_ = false;
};

using ObjectRange = IndexRange<ObjectEntry, SceneObject>;
template <class T>
using ComponentRange = IndexRange<ComponentEntry, T>;

}  // namespace br::engine
