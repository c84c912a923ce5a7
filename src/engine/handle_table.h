// The process-wide table behind generation-checked handles (see platform/handle.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace br::engine {

class HandleTable {
public:
    static HandleTable& global();

    SlotId addComponent(Component* c) { return add(c, nullptr); }
    SlotId addObject(GameObject* o) { return add(nullptr, o); }
    // Every handle to this slot reads as absent from now on.
    void release(SlotId id);

    Component* component(SlotId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation
                   ? slots_[id.index].component
                   : nullptr;
    }
    GameObject* object(SlotId id) const {
        return id.index < slots_.size() && slots_[id.index].generation == id.generation
                   ? slots_[id.index].object
                   : nullptr;
    }

private:
    struct Slot {
        Component* component = nullptr;
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
    };
    SlotId add(Component* c, GameObject* o);

    std::vector<Slot> slots_{Slot{}};  // slot 0 is never used, so a zero handle is always null
    std::vector<std::uint32_t> free_;
};

}  // namespace br::engine
