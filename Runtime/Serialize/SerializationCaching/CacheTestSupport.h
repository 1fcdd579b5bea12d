#pragma once
// Test support only: bytes split into blocks of a chosen size behind a cache
// reader that records which blocks were locked and which direct reads ran,
// and can fail one block the way a failed file read does.

#include "Runtime/Serialize/SerializationCaching/MemoryCacheReader.h"

#include <stdint.h>

#include <utility>
#include <vector>

namespace CacheTestSupport
{
    // The byte at position p is (p * 7 + p / 251) modulo 256: no two nearby
    // positions or blocks look alike.
    inline uint8_t ByteAt(size_t position)
    {
        return static_cast<uint8_t>(position * 7 + position / 251);
    }

    inline std::vector<uint8_t> PatternBytes(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = ByteAt(i);
        return bytes;
    }

    // Constructed before the cache that points into it.
    struct BlockPointerStorage
    {
        std::vector<uint8_t*> blockPointers;
    };

    class RecordingBlockCache : private BlockPointerStorage, public MemoryCacherReadBlocks
    {
    public:
        RecordingBlockCache(std::vector<uint8_t>& bytes, size_t blockSize)
            : BlockPointerStorage()
            , MemoryCacherReadBlocks(BlockPointers(bytes, blockSize, blockPointers), static_cast<int32_t>(bytes.size()), blockSize)
        {
        }

        void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override
        {
            lockedBlocks.push_back(block);
            if (static_cast<int64_t>(block) == failingBlock)
            {
                // A failed read: the slot is empty and hands out no bytes.
                MemoryCacherReadBlocks::LockCacheBlock(block, begin, end);
                *end = *begin;
                return;
            }
            MemoryCacherReadBlocks::LockCacheBlock(block, begin, end);
        }

        void UnlockCacheBlock(size_t block) override
        {
            unlockedBlocks.push_back(block);
            MemoryCacherReadBlocks::UnlockCacheBlock(block);
        }

        void DirectRead(void* destination, size_t position, size_t size) override
        {
            directReads.push_back(std::make_pair(position, size));
            MemoryCacherReadBlocks::DirectRead(destination, position, size);
        }

        std::vector<size_t> lockedBlocks;
        std::vector<size_t> unlockedBlocks;
        std::vector<std::pair<size_t, size_t> > directReads;
        int64_t failingBlock = -1;

    private:
        static uint8_t** BlockPointers(std::vector<uint8_t>& bytes, size_t blockSize, std::vector<uint8_t*>& pointers)
        {
            for (size_t start = 0; start < bytes.size(); start += blockSize)
                pointers.push_back(bytes.data() + start);
            if (pointers.empty())
                pointers.push_back(bytes.data());
            return pointers.data();
        }
    };
}
