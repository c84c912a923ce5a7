// Items kept by generation-checked id: a removed item's id never names whatever reuses its slot. Walks go in
// slot order, which depends only on the order of insertions and removals, so worlds built alike walk alike.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace br {

template <class T, class Id>
class SlotTable {
public:
    Id insert(std::unique_ptr<T> item) {
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = std::move(item);
        return Id{index + 1, slots_[index].generation};
    }

    T* find(Id id) const {
        if (id.slot == 0 || id.slot > slots_.size()) return nullptr;
        const Slot& slot = slots_[id.slot - 1];
        return slot.generation == id.generation ? slot.item.get() : nullptr;
    }

    std::unique_ptr<T> erase(Id id) {
        if (!find(id)) return nullptr;
        Slot& slot = slots_[id.slot - 1];
        ++slot.generation;
        free_.push_back(id.slot - 1);
        return std::move(slot.item);
    }

    template <class F>
    void forEach(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.item) f(*slot.item);
    }

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<T> item;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace br
