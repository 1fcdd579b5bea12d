#include "Runtime/Allocator/ThreadsafeLinearAllocator.h"

#include "Runtime/Allocator/AllocatorPoisoning.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/Thread.h"

#include <stdio.h>
#include <string.h>
#include <atomic>
#include <new>

namespace
{
    profiling::Marker gJobAllocGrowMarker(23, "JobAlloc.Grow", 0);
    profiling::Marker gJobAllocOverflowMarker(23, "JobAlloc.Overflow", 0);

    // The 16 bytes in front of every allocation.
    struct Header
    {
        uint64_t size;
        uint32_t placement; // bits 0-7 block index, bit 8 overflow, bits 9-31 distance from the raw start
        uint32_t frame; // bits 0-23 magic, 24-27 frame modulo 16, 28-31 lifetime in frames
    };

    const uint32_t kMagic = 0xD06F0D;
    const uint32_t kFreedMagic = 0xCDCDCD;
    const uint32_t kMagicMask = 0xFFFFFF;
    const uint32_t kOverflowBit = 1u << 8;
    const int kDistanceShift = 9;
    // The distance from the raw start (alignment + 15 at most) has 23 bits.
    const size_t kMaxAlignment = size_t(1) << 22;

    const uint64_t kCountOne = uint64_t(1) << 32;
    // A fill level no request fits behind: set while a block's memory is
    // being replaced, so that a thread still holding its old index backs out.
    const uint64_t kRetiredFill = 0x80000000u;

    // Neighbouring allocations share 8-byte granules of the address
    // sanitizer's shadow at their edges, and other threads hand them out and
    // free them at the same time; the sanitizer reads and writes one
    // granule's shadow in several steps, so two threads marking one granule
    // trip its own checks. Its build marks one allocation at a time; in other
    // builds the marks compile to nothing.
    class PoisoningScope
    {
    public:
#if defined(ENGINE_ALLOCATOR_POISONING)
        PoisoningScope()
        {
            while (s_Lock.test_and_set(std::memory_order_acquire))
                Thread::YieldProcessor();
        }
        ~PoisoningScope() { s_Lock.clear(std::memory_order_release); }

    private:
        static std::atomic_flag s_Lock;
#else
        PoisoningScope() {}
#endif
    };
#if defined(ENGINE_ALLOCATOR_POISONING)
    std::atomic_flag PoisoningScope::s_Lock = ATOMIC_FLAG_INIT;
#endif

    const char kLeakHint[] = "To Debug, enable the define: TLA_DEBUG_STACK_LEAK in ThreadsafeLinearAllocator. This will output the callstacks of the leaked allocations";

    inline uint32_t CountOf(uint64_t word) { return uint32_t(word >> 32); }

    inline Header* HeaderOf(const void* pointer)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(pointer)) - sizeof(Header));
    }

    void Warn(const char* message, LogMessageFlags mode)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, mode);
    }

    class MarkerSampleScope
    {
    public:
        explicit MarkerSampleScope(const profiling::Marker& marker) : m_Marker(marker) { profiler_begin(&m_Marker); }
        ~MarkerSampleScope() { profiler_end(&m_Marker); }

    private:
        const profiling::Marker& m_Marker;
    };
}

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, uint32_t lifetimeFrames, bool lifetimeChecks, const char* name)
    : BaseAllocator(name, false)
    , m_OverflowAllocationsCount(0)
    , m_Blocks(nullptr)
    , m_CurrentBlockIndex(-1)
    , m_BlockCount(0)
    , m_BlockSize(blockSize != 0 ? blockSize : 1)
    , m_LargestBlockRequest(m_BlockSize * 8)
    , m_MaxBlockCount(maxBlockCount < 256 ? maxBlockCount : 256)
    , m_LifetimeFrames(lifetimeFrames < 15 ? lifetimeFrames : 15)
    , m_FrameCounter(0)
    , m_LifetimeChecks(lifetimeChecks)
{
    for (std::atomic<uint32_t>& counter : m_PerFrameAllocations)
        counter.store(0, std::memory_order_relaxed);
    void* table = MemoryManager::LowLevelAllocate(sizeof(Block) * (m_MaxBlockCount != 0 ? m_MaxBlockCount : 1));
    if (table == nullptr)
        return; // every request overflows
    m_Blocks = static_cast<Block*>(table);
    for (uint32_t i = 0; i < m_MaxBlockCount; ++i)
        new (&m_Blocks[i]) Block{ { nullptr }, { 0 }, { 0 }, { 0 } };
    SelectFreeBlock(0);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::AutoLock lock(m_Mutex);
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int64_t i = 0; i < count; ++i)
        MemoryManager::LowLevelFree(m_Blocks[i].memory.load(std::memory_order_relaxed), m_Blocks[i].size.load(std::memory_order_relaxed));
    MemoryManager::LowLevelFree(m_Blocks, sizeof(Block) * m_MaxBlockCount);
    m_Blocks = nullptr;
    m_BlockCount.store(0, std::memory_order_release);
}

size_t ThreadsafeLinearAllocator::CalculateBlockSize(size_t size) const
{
    if (size <= m_BlockSize)
        return m_BlockSize;
    return (size + m_BlockSize - 1) / m_BlockSize * m_BlockSize;
}

bool ThreadsafeLinearAllocator::ResetEmptyBlock(Block& block)
{
    uint64_t word = block.fillAndCount.load(std::memory_order_acquire);
    if (CountOf(word) != 0)
        return false;
    block.wastedBytes.store(0, std::memory_order_relaxed);
    // Fails when a thread slipped an allocation in meanwhile: then it is not empty.
    return block.fillAndCount.compare_exchange_strong(word, 0, std::memory_order_acq_rel);
}

bool ThreadsafeLinearAllocator::SelectFreeBlock(size_t size)
{
    const int64_t current = m_CurrentBlockIndex.load(std::memory_order_acquire);
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    int64_t smallest = -1;
    uint32_t smallestSize = UINT32_MAX;
    for (int64_t i = 0; i < count; ++i)
    {
        Block& block = m_Blocks[i];
        if (i == current || CountOf(block.fillAndCount.load(std::memory_order_acquire)) != 0)
            continue;
        const uint32_t blockSize = block.size.load(std::memory_order_relaxed);
        if (blockSize >= size)
        {
            if (!ResetEmptyBlock(block))
                continue;
            m_CurrentBlockIndex.exchange(i, std::memory_order_acq_rel);
            return true;
        }
        if (blockSize < smallestSize)
        {
            smallest = i;
            smallestSize = blockSize;
        }
    }

    const size_t newSize = CalculateBlockSize(size);
    if (count < int64_t(m_MaxBlockCount))
    {
        char* memory = static_cast<char*>(MemoryManager::LowLevelAllocate(newSize));
        if (memory == nullptr)
            return false;
        Block& block = m_Blocks[count];
        block.memory.store(memory, std::memory_order_relaxed);
        block.size.store(uint32_t(newSize), std::memory_order_relaxed);
        block.wastedBytes.store(0, std::memory_order_relaxed);
        block.fillAndCount.store(0, std::memory_order_release);
        m_BlockCount.store(count + 1, std::memory_order_release);
        m_CurrentBlockIndex.exchange(count, std::memory_order_acq_rel);
        AddReservedMemory(newSize);
        return true;
    }

    if (smallest < 0 || smallestSize >= m_LargestBlockRequest)
        return false;
    Block& block = m_Blocks[smallest];
    uint64_t word = block.fillAndCount.load(std::memory_order_acquire);
    if (CountOf(word) != 0 || !block.fillAndCount.compare_exchange_strong(word, kRetiredFill, std::memory_order_acq_rel))
        return false;
    char* memory = static_cast<char*>(MemoryManager::LowLevelAllocate(newSize));
    if (memory != nullptr)
    {
        MemoryManager::LowLevelFree(block.memory.load(std::memory_order_relaxed), smallestSize);
        block.memory.store(memory, std::memory_order_relaxed);
        block.size.store(uint32_t(newSize), std::memory_order_relaxed);
    }
    block.wastedBytes.store(0, std::memory_order_relaxed);
    // Threads that bumped into the retired block back out without a lock;
    // wait for them before the block takes allocations again.
    for (;;)
    {
        word = block.fillAndCount.load(std::memory_order_acquire);
        if (CountOf(word) == 0 && block.fillAndCount.compare_exchange_weak(word, 0, std::memory_order_acq_rel))
            break;
        Thread::YieldProcessor();
    }
    if (memory == nullptr)
        return false;
    m_CurrentBlockIndex.exchange(smallest, std::memory_order_acq_rel);
    RemoveReservedMemory(smallestSize);
    AddReservedMemory(newSize);
    return true;
}

void* ThreadsafeLinearAllocator::PlaceAllocation(char* raw, size_t size, size_t alignment, uint32_t placement)
{
    const uintptr_t user = (reinterpret_cast<uintptr_t>(raw) + sizeof(Header) + alignment - 1) & ~uintptr_t(alignment - 1);
    char* pointer = reinterpret_cast<char*>(user);
    // The span the caller reserved: size + alignment + 15 bytes from raw.
    {
        PoisoningScope poisoning;
        AllocatorPoisoning::MarkHandedOut(raw, pointer, size, raw + size + alignment + 15);
    }
    const uint32_t frame = m_FrameCounter.load(std::memory_order_relaxed) % 16;
    Header* header = HeaderOf(pointer);
    header->size = size;
    header->placement = placement | uint32_t(pointer - raw) << kDistanceShift;
    header->frame = kMagic | frame << 24 | m_LifetimeFrames << 28;
    m_PerFrameAllocations[frame].fetch_add(1, std::memory_order_relaxed);
    return pointer;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t needed, size_t size, size_t alignment)
{
    MarkerSampleScope sample(gJobAllocOverflowMarker);
    char* raw = static_cast<char*>(OverflowAllocate(needed, 4));
    if (raw == nullptr)
        return nullptr;
    m_OverflowAllocationsCount.fetch_add(1, std::memory_order_relaxed);
    return PlaceAllocation(raw, size, alignment, kOverflowBit);
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    if (alignment == 0)
        alignment = 16;
    if (alignment > kMaxAlignment || size > SIZE_MAX - alignment - 15)
        return nullptr;
    const size_t needed = size + alignment + 15;
    if (needed > m_LargestBlockRequest)
        return AllocateOverflow(needed, size, alignment);

    const uint64_t delta = kCountOne + needed;
    for (;;)
    {
        const int64_t index = m_CurrentBlockIndex.load(std::memory_order_acquire);
        if (index < 0)
            return AllocateOverflow(needed, size, alignment);
        Block& block = m_Blocks[index];
        const uint64_t old = block.fillAndCount.fetch_add(delta, std::memory_order_acq_rel);
        const uint32_t oldFill = uint32_t(old);
        if (uint64_t(oldFill) + needed <= block.size.load(std::memory_order_relaxed))
            return PlaceAllocation(block.memory.load(std::memory_order_relaxed) + oldFill, size, alignment, uint32_t(index));

        // The block is full. Back out before waiting on the mutex, so the
        // live count is exact for a thread that is about to recycle the block.
        uint64_t expected = old + delta;
        if (!block.fillAndCount.compare_exchange_strong(expected, old, std::memory_order_acq_rel))
        {
            block.wastedBytes.fetch_add(uint32_t(needed), std::memory_order_relaxed);
            block.fillAndCount.fetch_sub(kCountOne, std::memory_order_acq_rel);
        }

        bool overflow = false;
        {
            MarkerSampleScope sample(gJobAllocGrowMarker);
            Mutex::AutoLock lock(m_Mutex);
            int64_t expectedIndex = index;
            overflow = m_CurrentBlockIndex.load(std::memory_order_acquire) == index && !SelectFreeBlock(needed)
                && m_CurrentBlockIndex.compare_exchange_strong(expectedIndex, -1, std::memory_order_acq_rel);
        }
        if (overflow)
            return AllocateOverflow(needed, size, alignment);
    }
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    // A second free is caught by the header's magic below and reported there.
    Header* header = HeaderOf(pointer);
    if ((header->frame & kMagicMask) != kMagic)
    {
        Warn("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", kError);
        return;
    }
    const uint32_t allocationFrame = (header->frame >> 24) & 15;
    if (m_LifetimeChecks)
    {
        uint32_t now = m_FrameCounter.load(std::memory_order_relaxed) % 16;
        if (now < allocationFrame)
            now += 16;
        const uint32_t age = now - allocationFrame;
        if (age > m_LifetimeFrames)
        {
            char message[160];
            snprintf(message, sizeof(message), "Internal: deleting an allocation that is older than its permitted lifetime of %d frames (age = %d)",
                int(m_LifetimeFrames), int(age));
            Warn(message, kScriptingWarning);
        }
    }
    header->frame = (header->frame & ~kMagicMask) | kFreedMagic;
    m_PerFrameAllocations[allocationFrame].fetch_sub(1, std::memory_order_relaxed);

    const uint32_t placement = header->placement;
    char* raw = static_cast<char*>(pointer) - (placement >> kDistanceShift);
    if ((placement & kOverflowBit) != 0)
    {
        OverflowDeallocate(raw);
        m_OverflowAllocationsCount.fetch_sub(1, std::memory_order_relaxed);
        return;
    }

    {
        PoisoningScope poisoning;
        AllocatorPoisoning::MarkFreed(pointer, static_cast<char*>(pointer) + header->size);
    }
    const int64_t index = placement & 0xFF;
    Block& block = m_Blocks[index];
    const uint64_t old = block.fillAndCount.fetch_sub(kCountOne, std::memory_order_acq_rel);
    if (CountOf(old) != 1 || m_CurrentBlockIndex.load(std::memory_order_acquire) != -1)
        return;
    // Every block was full; this one is empty now, so it takes over.
    Mutex::AutoLock lock(m_Mutex);
    if (m_CurrentBlockIndex.load(std::memory_order_acquire) == -1 && ResetEmptyBlock(block))
        m_CurrentBlockIndex.exchange(index, std::memory_order_acq_rel);
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    const size_t oldSize = GetPtrSize(pointer);
    if (oldSize >= size && (reinterpret_cast<uintptr_t>(pointer) & (alignment - 1)) == 0)
        return pointer;
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

int ThreadsafeLinearAllocator::BlockIndexContaining(const void* pointer) const
{
    const char* p = static_cast<const char*>(pointer);
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int64_t i = 0; i < count; ++i)
    {
        const char* memory = m_Blocks[i].memory.load(std::memory_order_relaxed);
        if (p >= memory && p < memory + m_Blocks[i].size.load(std::memory_order_relaxed))
            return int(i);
    }
    return -1;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer) const
{
    if (BlockIndexContaining(pointer) >= 0)
        return true;
    return m_OverflowAllocationsCount.load(std::memory_order_relaxed) > 0 && OverflowContains(pointer);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) const
{
    return size_t(HeaderOf(pointer)->size);
}

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int64_t i = 0; i < count; ++i)
    {
        const uint64_t word = m_Blocks[i].fillAndCount.load(std::memory_order_relaxed);
        if (CountOf(word) != 0)
            total += uint32_t(word) - m_Blocks[i].wastedBytes.load(std::memory_order_relaxed);
    }
    return total;
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    const uint32_t frame = m_FrameCounter.load(std::memory_order_relaxed);
    if (m_LifetimeChecks && frame >= m_LifetimeFrames)
    {
        const uint32_t oldest = (frame - m_LifetimeFrames) % 16;
        if (m_PerFrameAllocations[oldest].load(std::memory_order_relaxed) != 0)
        {
            Warn("Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed and likely a leak", kScriptingWarning | kNoStacktrace);
            Warn(kLeakHint, kScriptingWarning | kNoStacktrace);
            PrintAllocations(int(oldest));
        }
    }
    m_FrameCounter.store(frame + 1, std::memory_order_relaxed);

    if (!cleanup)
        return;
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int64_t i = 0; i < count; ++i)
    {
        if (CountOf(m_Blocks[i].fillAndCount.load(std::memory_order_relaxed)) != 0)
        {
            Warn("Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance", kScriptingWarning | kNoStacktrace);
            Warn(kLeakHint, kScriptingWarning | kNoStacktrace);
            PrintAllocations(-1);
            return;
        }
    }
}

void ThreadsafeLinearAllocator::WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
    MemoryRegionEndReportingCallback regionEndCallback) const
{
    (void)allocationCallback;
    if (regionCallback == nullptr || regionEndCallback == nullptr || m_Blocks == nullptr)
        return;
    char name[256];
    snprintf(name, sizeof(name), "%s (block desc)", GetName());
    regionCallback(MemoryRegionReportingData{ name, m_Blocks, uint64_t(sizeof(Block)) * m_MaxBlockCount });
    regionEndCallback();
    const int64_t count = m_BlockCount.load(std::memory_order_acquire);
    for (int64_t i = 0; i < count; ++i)
    {
        char* memory = m_Blocks[i].memory.load(std::memory_order_relaxed);
        if (memory == nullptr)
            continue;
        const uint32_t size = m_Blocks[i].size.load(std::memory_order_relaxed);
        snprintf(name, sizeof(name), "%s (block: %d) [%s]", GetName(), int(i), size > m_BlockSize ? "large" : "normal");
        regionCallback(MemoryRegionReportingData{ name, memory, size });
        regionEndCallback();
    }
}

void* ThreadsafeLinearAllocator::OverflowAllocate(size_t size, size_t alignment)
{
    (void)alignment;
    return malloc_internal(size, 16, kMemTempOverflow, kAllocateOptionNone, __FILE__, __LINE__);
}

void ThreadsafeLinearAllocator::OverflowDeallocate(void* pointer)
{
    free_alloc_internal(pointer, kMemTempOverflow);
}

bool ThreadsafeLinearAllocator::OverflowContains(const void* pointer) const
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    return overflow != nullptr && overflow->Contains(pointer);
}
