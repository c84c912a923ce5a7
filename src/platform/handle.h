// Generation-checked handles to scene objects and components.
//
// A handle names a slot of the runtime's handle table and the generation the slot had when the
// handle was taken. Destroying an object or component bumps its slot's generation, so every
// handle taken before reads as absent from then on and never dangles, even across scene loads.
#pragma once

#include <compare>
#include <cstdint>

namespace br {

class Component;
class GameObject;

struct SlotId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
    friend auto operator<=>(SlotId, SlotId) = default;
};

// The slots handles are read from. The runtime owns the table (engine/handle_table.h) and points
// `handleSlots` at its storage whenever it grows; a handle only reads it, so code that holds
// handles needs nothing but this header, and no library of ours depends on the runtime's at link
// time to follow one.
struct HandleSlot {
    Component* component = nullptr;
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};
struct HandleSlots {
    const HandleSlot* slots = nullptr;
    std::uint32_t count = 0;
};
inline HandleSlots handleSlots;

// The live object or component in that slot, or null.
inline const HandleSlot* liveSlot(SlotId id) {
    const HandleSlots table = handleSlots;
    return id.index < table.count && table.slots[id.index].generation == id.generation ? &table.slots[id.index]
                                                                                       : nullptr;
}
inline Component* resolveComponent(SlotId id) {
    const HandleSlot* slot = liveSlot(id);
    return slot ? slot->component : nullptr;
}
inline GameObject* resolveObject(SlotId id) {
    const HandleSlot* slot = liveSlot(id);
    return slot ? slot->object : nullptr;
}

// A handle to a scene object.
class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(SlotId id) : id_(id) {}
    GameObject* get() const { return resolveObject(id_); }
    GameObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    void reset() { id_ = {}; }
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;

private:
    SlotId id_;
};

// A handle to a component of type T (or a type derived from it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // defined in scene.h, where Component is complete
    T* get() const { return static_cast<T*>(resolveComponent(id_)); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    SlotId id() const { return id_; }
    void reset() { id_ = {}; }
    // Used by the scene loader once it has checked the component's type.
    static Ref fromCheckedId(SlotId id) {
        Ref r;
        r.id_ = id;
        return r;
    }
    friend bool operator==(const Ref&, const Ref&) = default;

private:
    SlotId id_;
};

}  // namespace br
