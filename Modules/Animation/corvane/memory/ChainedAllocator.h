#pragma once
// The allocator of an asset's compiled animation data: aligned pieces carved
// from a singly linked chain of chunks, never freed one at a time; the whole
// chain is released at once by the owner. No locks: one owner fills it.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/RuntimeBaseAllocator.h"

#include <stddef.h>
#include <stdint.h>

namespace corvane
{
namespace memory
{
    class ChainedAllocator : public RuntimeBaseAllocator
    {
    public:
        // The header at the start of every chunk, followed by its usable bytes.
        struct Chunk
        {
            Chunk* m_Next;
            uint8_t* m_Begin;
            uint64_t m_Capacity;
        };

        ChainedAllocator(MemLabelId label, size_t chunkSize = 4096);
        ~ChainedAllocator() { Release(); }

        void* Allocate(size_t size, size_t alignment) override;
        void Deallocate(void*) override {}

        // One chunk of at least size bytes becomes current, so that a graph
        // of that blob size loads into one piece of memory; 0 does nothing.
        void Reserve(size_t size);
        // Frees every chunk; the allocator can be used again.
        void Release();

        const Chunk* GetFirstChunk() const { return m_FirstChunk; }
        const Chunk* GetCurrentChunk() const { return m_CurrentChunk; }

        ChainedAllocator(const ChainedAllocator&) = delete;
        ChainedAllocator& operator=(const ChainedAllocator&) = delete;

    private:
        // A chunk of capacity usable bytes whose first byte is aligned, linked
        // behind the current one; null when the request failed.
        Chunk* AppendChunk(size_t capacity, size_t alignment, size_t storageSize);

        Chunk* m_FirstChunk;
        Chunk* m_CurrentChunk;
        uint8_t* m_Cursor;
        uint64_t m_ChunkSize;
        MemLabelId m_Label;
    };
}
}
