// Hashing slot ids, for tables keyed by object or component.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/handle.h"

namespace br::engine {

struct SlotHash {
    std::size_t operator()(SlotId id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.index} << 32) | id.generation);
    }
};

}  // namespace br::engine
