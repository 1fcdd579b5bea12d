#pragma once
// Tells AddressSanitizer which bytes of the engine's own pools the program
// may touch. The pools come from large system blocks, so without this the
// sanitizer sees every byte of them as valid: a read past a block or after a
// free would run clean. Allocators call these on hand-out, resize and free;
// their own bookkeeping (headers in front of each user block) stays usable.
// Outside the AddressSanitizer build every call compiles to nothing.

#include "Runtime/Core/SanitizerBuild.h"

#include <stddef.h>
#include <string.h>

#if defined(ENGINE_ADDRESS_SANITIZER)
#define ENGINE_ALLOCATOR_POISONING 1
#endif

#if defined(ENGINE_ALLOCATOR_POISONING)
#include <sanitizer/asan_interface.h>
#endif

namespace AllocatorPoisoning
{
#if defined(ENGINE_ALLOCATOR_POISONING)
    inline void MarkUsable(const void* start, size_t size)
    {
        if (size != 0)
            ASAN_UNPOISON_MEMORY_REGION(start, size);
    }

    inline void MarkOffLimits(const void* start, size_t size)
    {
        if (size != 0)
            ASAN_POISON_MEMORY_REGION(start, size);
    }
#else
    inline void MarkUsable(const void*, size_t) {}
    inline void MarkOffLimits(const void*, size_t) {}
#endif

    // A block handed out (or resized in place): everything from the block's
    // start (its header) to the end of the requested bytes is usable, the
    // slack after them up to blockEnd is off limits. A block of 0 bytes keeps
    // its first byte usable, so that freeing it twice still shows.
    inline void MarkHandedOut(const void* blockStart, const void* user, size_t requested, const void* blockEnd)
    {
        if (requested == 0 && user < blockEnd)
            requested = 1;
        const char* const usableEnd = static_cast<const char*>(user) + requested;
        MarkUsable(blockStart, size_t(usableEnd - static_cast<const char*>(blockStart)));
        if (usableEnd < static_cast<const char*>(blockEnd))
            MarkOffLimits(usableEnd, size_t(static_cast<const char*>(blockEnd) - usableEnd));
    }

    // Called before a block is released: a block that was already freed has
    // an off-limits first byte, and touching it makes the sanitizer report
    // the second free with both stacks.
    inline void CheckNotFreed(const void* user)
    {
#if defined(ENGINE_ALLOCATOR_POISONING)
        if (user != nullptr && __asan_address_is_poisoned(user))
        {
            const volatile char* byte = static_cast<const volatile char*>(user);
            (void)*byte;
        }
#else
        (void)user;
#endif
    }

    // Moves bytes the way memmove does, without the sanitizer's checks: an
    // allocator that moves a block moves its usable size, slack included.
#if defined(ENGINE_ALLOCATOR_POISONING)
    __attribute__((no_sanitize("address"))) inline void MoveBlockBytes(void* destination, const void* source, size_t size)
    {
        volatile unsigned char* to = static_cast<volatile unsigned char*>(destination);
        const volatile unsigned char* from = static_cast<const volatile unsigned char*>(source);
        if (to < from)
        {
            for (size_t i = 0; i < size; ++i)
                to[i] = from[i];
        }
        else
        {
            for (size_t i = size; i > 0; --i)
                to[i - 1] = from[i - 1];
        }
    }
#else
    inline void MoveBlockBytes(void* destination, const void* source, size_t size)
    {
        memmove(destination, source, size);
    }
#endif

    // A freed block: its user bytes are off limits until handed out again;
    // the header in front of them stays for the allocator's own lists.
    inline void MarkFreed(const void* user, const void* blockEnd)
    {
        if (user < blockEnd)
            MarkOffLimits(user, size_t(static_cast<const char*>(blockEnd) - static_cast<const char*>(user)));
    }
}
