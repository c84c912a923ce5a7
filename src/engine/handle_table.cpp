/*
 * Hands out slots for components and objects and takes them back, raising a slot's generation on
 * release so that older handles to it no longer match.
 */
#include "engine/handle_table.h"

namespace br::engine {

HandleTable& HandleTable::global() {
    static HandleTable table;
    return table;
}

HandleTable::HandleTable() { lend(); }

// Must follow any growth of slots_, which may move the storage and leave handleSlots with an old
// pointer and size.
void HandleTable::lend() { handleSlots = {slots_.data(), static_cast<std::uint32_t>(slots_.size())}; }

SlotId HandleTable::add(Component* c, GameObject* o) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        lend();
    }
    HandleSlot& s = slots_[index];
    s.component = c;
    s.object = o;
    return {index, s.generation};
}

void HandleTable::release(SlotId id) {
    // Null, unknown and already released ids are ignored; otherwise a second release could put one
    // index into free_ twice and two owners would share it.
    if (id.index == 0 || id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    HandleSlot& s = slots_[id.index];
    s.component = nullptr;
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;  // 0 stays reserved for null handles
    free_.push_back(id.index);
}

}  // namespace br::engine
