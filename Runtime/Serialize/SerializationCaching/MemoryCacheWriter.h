#pragma once
// Cache writers into memory: one growable byte array (not owned), and a list
// of owned 256-byte blocks that never move once handed out.

#include "Runtime/Serialize/SerializationCaching/CacheWriterBase.h"
#include "Runtime/Utilities/dynamic_array.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& data) : m_Data(data), m_LockCount(0) {}
    ~MemoryCacheWriter() override {}

    bool CompleteWriting(size_t size) override;
    // Never shrinks the capacity, so bytes of later blocks survive a lock of
    // an earlier one.
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    core::string GetPathName() const override;
    uint8_t* GetAddressOfMemory() override { return m_Data.data(); }

    int GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<uint8_t>& m_Data;
    int m_LockCount;
};

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kCacheSize = 256;

    explicit BlockMemoryCacheWriter(const MemLabelId& label);
    ~BlockMemoryCacheWriter() override;

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(size_t) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kCacheSize; }
    core::string GetPathName() const override;
    virtual size_t GetFileLength() const { return m_Size; }

    // Room for count block pointers before the first block is handed out.
    void ReserveBlockPointers(size_t count) { m_Blocks.reserve(count); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    uint8_t** GetBlocks() { return m_Blocks.data(); }
    int GetLockCount() const { return m_LockCount; }

    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

private:
    void ResizeBlocks(size_t count);

    MemLabelId m_Label;
    dynamic_array<uint8_t*> m_Blocks;
    size_t m_Size;
    int m_LockCount;
};
