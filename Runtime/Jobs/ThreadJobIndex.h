#pragma once
// The per-thread job index: a small number (0 to 127) that a thread holds
// while it runs jobs, taken from a fixed pool of 128. Every job worker holds
// one for its whole life; other threads take one around the jobs they run.
// The thread's value: bits 0-27 the index, bit 28 set while an index is
// held, bits 29-31 flags given by the caller.

#include "Runtime/Threads/ThreadSpecificValue.h"

#include <stdint.h>

namespace ThreadJobIndex
{
    const uint32_t kMaxJobIndices = 128;
    const uint32_t kIndexHeldBit = 1u << 28;
    const uint32_t kIndexMask = kIndexHeldBit - 1;

    extern ThreadSpecificValue<uint32_t> gActiveJobIndex;

    // Returns the thread's new value. More threads than indices is a
    // programming error: the process stops with a fatal message.
    uint32_t AllocActiveJobIndex(uint32_t flags);
    // Gives the thread's index back; nothing when it holds none.
    void FreeActiveJobIndex();
}
