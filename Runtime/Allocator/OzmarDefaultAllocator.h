#pragma once
// Every block straight from system memory, with the common header in front,
// and the start of every live block recorded in a sparse bit table over the
// address space: ownership answers are exact and all blocks can be walked.
//
// One table per 4 GiB range (64 range slots; slot 0 is the range below
// 4 GiB, a block in a range beyond the other 63 fails its allocation). Levels, by address bits: 25-31 (128 entries), 18-24 (128),
// 13-17 (32), leaf 9-12 (16 words); a leaf word's bit (address bits 4-8) is
// set for a live user pointer on that 16-byte granule. Tables come from
// system memory when first needed and go back when their count drops to 0.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

#include <stddef.h>
#include <stdint.h>

template<class LLAllocator>
class OzmarDefaultAllocator : public BaseAllocator
{
public:
    explicit OzmarDefaultAllocator(const char* name);
    // The tables of blocks still live are not freed.
    ~OzmarDefaultAllocator() override {}

    void* Allocate(size_t size, size_t alignment) override;
    void* Reallocate(void* pointer, size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    bool Contains(const void* pointer) const override;
    size_t GetPtrSize(const void* pointer) const override;
    size_t GetRequestedPtrSize(const void* pointer) const override;
    ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override;
    bool ValidateIntegrity(const void* pointer) const override;
    void WalkAllocations(AllocationReportingCallback allocationCallback, MemoryRegionReportingCallback regionCallback,
        MemoryRegionEndReportingCallback regionEndCallback) const override;

    static size_t GetOverheadSize(const void* pointer = nullptr);

private:
    // Entries first, then the count of live blocks below the table.
    struct Leaf
    {
        uint32_t bits[16];
        uint32_t count;
    };
    struct Level3
    {
        Leaf* entries[32];
        uint64_t count;
    };
    struct Level2
    {
        Level3* entries[128];
        uint64_t count;
    };
    struct Level1
    {
        Level2* entries[128];
        uint64_t count;
    };
    struct RangeSlot
    {
        uint32_t highBits;
        Level1* table;
    };
    // Sanitizer and system allocators spread blocks over many 4 GiB ranges.
    static const int kRangeSlots = 64;

    // Called with the mutex held. A slot for the pointer's range, taking over
    // a free one when claim is set; -1 when there is none.
    int FindSlot(uintptr_t address, bool claim);
    int FindSlot(uintptr_t address) const;
    bool IsRegistered(const void* pointer) const;
    bool RegisterBlock(void* userPtr, size_t size);
    void UnregisterBlock(void* userPtr, size_t size);
    template<typename Table>
    Table* NewTable();
    template<typename Table>
    void FreeTable(Table* table);

    RangeSlot m_Slots[kRangeSlots];
    mutable Mutex m_Mutex;
};
