#pragma once
// Cache readers over memory: a byte array (256-byte blocks) and an array of
// equally sized blocks. Neither owns or copies the memory; their blocks point
// into it.

#include "Runtime/Serialize/SerializationCaching/CacheReaderBase.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit MemoryCacheReader(dynamic_array<uint8_t>& data) : m_Data(data), m_LockCount(0) {}
    ~MemoryCacheReader() override {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    core::string GetPathName() const override;
    size_t GetFileLength() const override { return m_Data.size(); }
    uint8_t* GetAddressOfMemory() override { return m_Data.data(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<uint8_t>& m_Data;
    int m_LockCount;
};

class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, int32_t length, size_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
    {
    }
    ~MemoryCacherReadBlocks() override {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override {}
    size_t GetCacheSize() const override { return m_BlockSize; }
    core::string GetPathName() const override;
    size_t GetFileLength() const override { return m_Length > 0 ? static_cast<size_t>(m_Length) : 0; }
    uint8_t* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    uint8_t** m_Blocks;
    int32_t m_Length;
    size_t m_BlockSize;
};
