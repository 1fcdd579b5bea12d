#include "Modules/Animation/corvane/memory/ChainedAllocator.h"

#include "Runtime/Allocator/MemoryMacros.h"

namespace corvane
{
namespace memory
{
    namespace
    {
        const size_t kChunkHeaderSize = sizeof(ChainedAllocator::Chunk);
        static_assert(sizeof(ChainedAllocator::Chunk) == 24, "a chunk header is three words");

        size_t RoundUp(size_t x, size_t alignment) { return (x + alignment - 1) & ~(alignment - 1); }
        uint8_t* RoundUp(uint8_t* x, size_t alignment) { return reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(x), alignment)); }
    }

    ChainedAllocator::ChainedAllocator(MemLabelId label, size_t chunkSize)
        : m_FirstChunk(nullptr), m_CurrentChunk(nullptr), m_Cursor(nullptr), m_ChunkSize(chunkSize), m_Label(label)
    {
    }

    ChainedAllocator::Chunk* ChainedAllocator::AppendChunk(size_t capacity, size_t alignment, size_t storageSize)
    {
        void* storage = malloc_internal(storageSize, 16, m_Label, kAllocateOptionNone, "Modules/Animation/corvane/memory", __LINE__);
        if (storage == nullptr)
            return nullptr;
        Chunk* chunk = static_cast<Chunk*>(storage);
        chunk->m_Next = nullptr;
        chunk->m_Capacity = capacity;
        chunk->m_Begin = RoundUp(static_cast<uint8_t*>(storage) + kChunkHeaderSize, alignment);
        if (m_CurrentChunk != nullptr)
            m_CurrentChunk->m_Next = chunk;
        else
            m_FirstChunk = chunk;
        m_CurrentChunk = chunk;
        m_Cursor = chunk->m_Begin;
        return chunk;
    }

    void* ChainedAllocator::Allocate(size_t size, size_t alignment)
    {
        if (m_CurrentChunk != nullptr)
        {
            uint8_t* result = RoundUp(m_Cursor, alignment);
            if (result + size <= m_CurrentChunk->m_Begin + m_CurrentChunk->m_Capacity)
            {
                m_Cursor = result + size;
                return result;
            }
        }
        const size_t capacity = size > m_ChunkSize ? size : static_cast<size_t>(m_ChunkSize);
        const size_t a = alignment > 16 ? alignment : 16;
        // The rest of the current chunk is abandoned.
        Chunk* chunk = AppendChunk(capacity, alignment, RoundUp(kChunkHeaderSize, a) + RoundUp(capacity, a));
        if (chunk == nullptr)
            return nullptr;
        uint8_t* result = RoundUp(chunk->m_Begin, alignment);
        m_Cursor = result + size;
        return result;
    }

    void ChainedAllocator::Reserve(size_t size)
    {
        if (size == 0)
            return;
        // The first chunk holds exactly the reserved size; a later one at
        // least a whole chunk.
        const size_t capacity = m_CurrentChunk == nullptr || size > m_ChunkSize ? size : static_cast<size_t>(m_ChunkSize);
        AppendChunk(capacity, 16, RoundUp(capacity, 16) + 32);
    }

    void ChainedAllocator::Release()
    {
        for (Chunk* chunk = m_FirstChunk; chunk != nullptr;)
        {
            Chunk* next = chunk->m_Next;
            free_alloc_internal(chunk, m_Label);
            chunk = next;
        }
        m_FirstChunk = nullptr;
        m_CurrentChunk = nullptr;
        m_Cursor = nullptr;
    }
}
}
