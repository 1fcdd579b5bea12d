#pragma once
// Used only inside Runtime/Core/Format: a scratch buffer of an exact size,
// on the stack below 2000 bytes and under kMemTempAlloc from there on, freed
// when the scope ends.

#include "Runtime/Allocator/MemoryMacros.h"

#include <stddef.h>

class FormatScratchBuffer
{
public:
    static const size_t kStackSize = 2000;

    explicit FormatScratchBuffer(size_t size)
        : m_Heap(size < kStackSize ? nullptr
                                   : static_cast<char*>(malloc_internal(size, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__)))
    {
    }

    ~FormatScratchBuffer()
    {
        if (m_Heap != nullptr)
            free_alloc_internal(m_Heap, kMemTempAlloc);
    }

    FormatScratchBuffer(const FormatScratchBuffer&) = delete;
    FormatScratchBuffer& operator=(const FormatScratchBuffer&) = delete;

    char* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }

private:
    char* m_Heap;
    char m_Stack[kStackSize];
};
