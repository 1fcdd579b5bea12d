#include "Runtime/VirtualFileSystem/MemoryFileSystem/MultiBlocksMemoryFileData.h"

#include <string.h>
#include <algorithm>
#include <new>

namespace
{
    const size_t kReservedBlockSlots = 64;
}

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(const MemLabelId& label, size_t blockSize)
    : MemoryFileData(label)
    , m_BlockSize(blockSize > 0 ? blockSize : kDefaultBlockSize)
    , m_Blocks(label)
    , m_Size(0)
{
    m_Blocks.reserve(kReservedBlockSlots);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    FreeBlocksFrom(0);
}

void MultiBlocksMemoryFileData::FreeBlocksFrom(size_t first)
{
    for (size_t i = first; i < m_Blocks.size(); ++i)
        free_alloc_internal(m_Blocks[i], GetMemoryLabel());
    if (first < m_Blocks.size())
        m_Blocks.resize_uninitialized(first);
}

size_t MultiBlocksMemoryFileData::Read(size_t offset, size_t size, void* buffer) const
{
    Mutex::AutoLock lock(m_Mutex);
    if (offset >= m_Size)
        return 0;
    const size_t count = std::min(size, m_Size - offset);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    ForEachSpan(offset, count, [&](size_t slot, size_t inBlock, size_t spanStart, size_t chunk) {
        const unsigned char* block = slot < m_Blocks.size() ? m_Blocks[slot] : nullptr;
        if (block != nullptr)
            memcpy(out + spanStart, block + inBlock, chunk);
        else
            memset(out + spanStart, 0, chunk);
        return true;
    });
    return count;
}

size_t MultiBlocksMemoryFileData::Write(size_t offset, size_t size, const void* data)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size > SIZE_MAX - offset)
        return 0;
    const size_t end = offset + size;
    const size_t slots = end / m_BlockSize + 1;
    if (m_Blocks.size() < slots)
        m_Blocks.resize_initialized(slots, static_cast<unsigned char*>(nullptr), kResizePolicyDoubling);

    const unsigned char* in = static_cast<const unsigned char*>(data);
    const size_t done = ForEachSpan(offset, size, [&](size_t slot, size_t inBlock, size_t spanStart, size_t chunk) {
        unsigned char*& block = m_Blocks[slot];
        if (block == nullptr)
            block = static_cast<unsigned char*>(calloc_internal(1, m_BlockSize, 16, GetMemoryLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        if (block == nullptr)
            return false;
        memcpy(block + inBlock, in + spanStart, chunk);
        return true;
    });
    if (done > 0 && offset + done > m_Size)
        m_Size = offset + done;
    return done;
}

void MultiBlocksMemoryFileData::SetLength(size_t length)
{
    Mutex::AutoLock lock(m_Mutex);
    const size_t slots = length / m_BlockSize + 1;
    if (m_Blocks.size() > slots)
        FreeBlocksFrom(slots);
    else if (m_Blocks.size() < slots)
        m_Blocks.resize_initialized(slots, static_cast<unsigned char*>(nullptr), kResizePolicyDoubling);
    // A shortened file that grows again must read 0 past the cut, not the
    // bytes that were there before.
    if (length < m_Size)
    {
        const size_t inBlock = length % m_BlockSize;
        if (unsigned char* last = m_Blocks[slots - 1])
            memset(last + inBlock, 0, m_BlockSize - inBlock);
    }
    m_Size = length;
}

size_t MultiBlocksMemoryFileData::Size() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

size_t MultiBlocksMemoryFileData::GetBlockCount() const
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Blocks.size();
}

MemoryFileData* MultiBlocksMemoryFileData::Clone() const
{
    Mutex::AutoLock lock(m_Mutex);
    MultiBlocksMemoryFileData* copy = new (GetMemoryLabel(), alignof(MultiBlocksMemoryFileData), __FILE__, __LINE__)
        MultiBlocksMemoryFileData(GetMemoryLabel(), m_BlockSize);
    copy->m_Blocks.resize_initialized(m_Blocks.size(), static_cast<unsigned char*>(nullptr));
    for (size_t i = 0; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] == nullptr)
            continue;
        unsigned char* block = static_cast<unsigned char*>(malloc_internal(m_BlockSize, 16, GetMemoryLabel(), kAllocateOptionNone, __FILE__, __LINE__));
        if (block == nullptr)
        {
            copy->Release();
            return nullptr;
        }
        memcpy(block, m_Blocks[i], m_BlockSize);
        copy->m_Blocks[i] = block;
    }
    copy->m_Size = m_Size;
    return copy;
}
