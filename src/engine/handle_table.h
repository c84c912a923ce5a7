// The process-wide table behind generation-checked handles (see platform/handle.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"

namespace br::engine {

// Every handle resolves through the storage this table lends to platform/handle.h.
class HandleTable {
public:
    static HandleTable& global();

    SlotId addComponent(Component* c) { return add(c, nullptr); }
    SlotId addObject(GameObject* o) { return add(nullptr, o); }
    // Every handle to this slot reads as absent from now on.
    void release(SlotId id);

    Component* component(SlotId id) const { return resolveComponent(id); }
    GameObject* object(SlotId id) const { return resolveObject(id); }

private:
    HandleTable();
    SlotId add(Component* c, GameObject* o);
    void lend();

    std::vector<HandleSlot> slots_{HandleSlot{}};  // slot 0 is never used, so a zero handle is always null
    std::vector<std::uint32_t> free_;
};

}  // namespace br::engine
