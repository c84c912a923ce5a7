// Bullet's aligned allocations through the C library's own aligned allocator.
//
// Bullet's default pads every allocation by its alignment and a pointer to find the block again:
// some 24 bytes on each of the half-dozen blocks a trigger needs (its collision object, its
// broadphase proxy, the proxy's tree nodes), about 1 MB resident for 10,000 coins. posix_memalign
// aligns without padding where malloc's blocks are aligned enough already, and free() takes its
// blocks back. Set while the program starts, before any Bullet object can exist, so no block made
// by the default allocator is ever handed to free().
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

namespace br {
namespace {

void* alignedAlloc(size_t size, int alignment) {
    void* block = nullptr;
    const size_t align = alignment < static_cast<int>(sizeof(void*)) ? sizeof(void*) : static_cast<size_t>(alignment);
    return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

void alignedFree(void* block) { std::free(block); }

const bool kAllocatorSet = [] {
    btAlignedAllocSetCustomAligned(alignedAlloc, alignedFree);
    return true;
}();

}  // namespace

// Referenced by BulletWorld, so the linker keeps this file (and the setting above) in every program
// that makes a Bullet world.
bool bulletAllocatorSet() { return kAllocatorSet; }

}  // namespace br
