// Two-level segregated-fit heap (Masmano, Ripoll, Crespo, Real, 2004): free
// blocks are kept in lists indexed by a first level (power of two of the size)
// and a second level (32 linear steps inside that power of two); two bitmaps
// find a non-empty list in constant time. Physically adjacent free blocks are
// always merged, so no two free blocks touch.

#include "External/TLSF/tlsf.h"

#include <stdint.h>
#include <string.h>

namespace
{
    const size_t kAlignmentLog2 = 4;
    const size_t kAlignment = size_t(1) << kAlignmentLog2;
    const unsigned kSecondLevelLog2 = 5;
    const unsigned kSecondLevelCount = 1u << kSecondLevelLog2;
    // Sizes below 2^kFirstLevelShift share first level 0, cut in kAlignment steps.
    const unsigned kFirstLevelShift = kSecondLevelLog2 + kAlignmentLog2;
    const unsigned kFirstLevelMax = 32;
    const unsigned kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 1;
    const size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;

    const size_t kFreeBit = 1;
    const size_t kFlagMask = kAlignment - 1;

    struct BlockHeader
    {
        // Kept for every block (not only behind free ones) so that the header
        // stays 16 bytes and payloads stay 16-byte aligned.
        BlockHeader* prevPhysical;
        size_t sizeAndFlags; // payload bytes, a multiple of 16; bit 0 = free
        // Present only while the block is free: the links of its list.
        BlockHeader* nextFree;
        BlockHeader* prevFree;
    };

    const size_t kHeaderSize = 2 * sizeof(void*);
    const size_t kMinBlockSize = 2 * sizeof(void*);
    const size_t kMaxBlockSize = (size_t(1) << kFirstLevelMax) - kAlignment;
    // A leading block cut off for alignment must be a block of its own.
    const size_t kMinGap = kHeaderSize + kMinBlockSize;

    // A sanitizer build marks the pool's free and slack bytes off limits;
    // this file is built without the checks there, and the copy of a moved
    // block goes byte by byte so that the library's checked copy never sees
    // those bytes either.
    inline void CopyPayload(void* destination, const void* source, size_t size)
    {
#if defined(TLSF_UNCHECKED_COPY)
        volatile unsigned char* to = static_cast<volatile unsigned char*>(destination);
        const unsigned char* from = static_cast<const unsigned char*>(source);
        for (size_t i = 0; i < size; ++i)
            to[i] = from[i];
#else
        memcpy(destination, source, size);
#endif
    }

    struct Control
    {
        BlockHeader nullBlock; // every list ends here instead of at null
        uint32_t firstLevelBitmap;
        uint32_t secondLevelBitmap[kFirstLevelCount];
        BlockHeader* freeLists[kFirstLevelCount][kSecondLevelCount];
        BlockHeader* firstBlock;
        BlockHeader* endMarker; // size 0, never free
    };

    const size_t kControlSize = (sizeof(Control) + kAlignment - 1) & ~(kAlignment - 1);

    inline size_t BlockSize(const BlockHeader* block) { return block->sizeAndFlags & ~kFlagMask; }
    inline bool IsFree(const BlockHeader* block) { return (block->sizeAndFlags & kFreeBit) != 0; }
    inline void SetSize(BlockHeader* block, size_t size) { block->sizeAndFlags = size | (block->sizeAndFlags & kFlagMask); }
    inline void SetFree(BlockHeader* block) { block->sizeAndFlags |= kFreeBit; }
    inline void SetUsed(BlockHeader* block) { block->sizeAndFlags &= ~kFreeBit; }
    inline char* Payload(const BlockHeader* block) { return reinterpret_cast<char*>(const_cast<BlockHeader*>(block)) + kHeaderSize; }
    inline BlockHeader* FromPayload(const void* ptr) { return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kHeaderSize); }
    inline BlockHeader* NextPhysical(const BlockHeader* block) { return reinterpret_cast<BlockHeader*>(Payload(block) + BlockSize(block)); }

    inline unsigned HighestBit(size_t value) { return 63u - unsigned(__builtin_clzll(value)); }
    inline unsigned LowestBit(uint32_t value) { return unsigned(__builtin_ctz(value)); }

    inline uintptr_t AlignUp(uintptr_t value, size_t alignment) { return (value + alignment - 1) & ~uintptr_t(alignment - 1); }

    // 0 when the request cannot be served by any block.
    inline size_t AdjustRequest(size_t bytes)
    {
        if (bytes > kMaxBlockSize)
            return 0;
        const size_t size = (bytes + kAlignment - 1) & ~(kAlignment - 1);
        return size < kMinBlockSize ? kMinBlockSize : size;
    }

    void MappingInsert(size_t size, unsigned* firstLevel, unsigned* secondLevel)
    {
        if (size < kSmallBlockSize)
        {
            *firstLevel = 0;
            *secondLevel = unsigned(size / (kSmallBlockSize / kSecondLevelCount));
        }
        else
        {
            const unsigned top = HighestBit(size);
            *secondLevel = unsigned(size >> (top - kSecondLevelLog2)) ^ kSecondLevelCount;
            *firstLevel = top - (kFirstLevelShift - 1);
        }
    }

    // Rounds the size up to the first size of the next list, so that any block
    // of the list found is large enough without walking the list.
    bool MappingSearch(size_t size, unsigned* firstLevel, unsigned* secondLevel)
    {
        if (size >= kSmallBlockSize)
            size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
        MappingInsert(size, firstLevel, secondLevel);
        return *firstLevel < kFirstLevelCount;
    }

    BlockHeader* FindSuitable(Control* control, unsigned* firstLevel, unsigned* secondLevel)
    {
        uint32_t secondMap = control->secondLevelBitmap[*firstLevel] & (~0u << *secondLevel);
        if (secondMap == 0)
        {
            const uint32_t firstMap = control->firstLevelBitmap & (~0u << (*firstLevel + 1));
            if (firstMap == 0)
                return nullptr;
            *firstLevel = LowestBit(firstMap);
            secondMap = control->secondLevelBitmap[*firstLevel];
        }
        *secondLevel = LowestBit(secondMap);
        return control->freeLists[*firstLevel][*secondLevel];
    }

    void InsertFree(Control* control, BlockHeader* block)
    {
        unsigned firstLevel, secondLevel;
        MappingInsert(BlockSize(block), &firstLevel, &secondLevel);
        BlockHeader* head = control->freeLists[firstLevel][secondLevel];
        block->nextFree = head;
        block->prevFree = &control->nullBlock;
        head->prevFree = block;
        control->freeLists[firstLevel][secondLevel] = block;
        control->firstLevelBitmap |= 1u << firstLevel;
        control->secondLevelBitmap[firstLevel] |= 1u << secondLevel;
    }

    void RemoveFree(Control* control, BlockHeader* block)
    {
        unsigned firstLevel, secondLevel;
        MappingInsert(BlockSize(block), &firstLevel, &secondLevel);
        BlockHeader* prev = block->prevFree;
        BlockHeader* next = block->nextFree;
        next->prevFree = prev;
        prev->nextFree = next;
        if (control->freeLists[firstLevel][secondLevel] == block)
        {
            control->freeLists[firstLevel][secondLevel] = next;
            if (next == &control->nullBlock)
            {
                control->secondLevelBitmap[firstLevel] &= ~(1u << secondLevel);
                if (control->secondLevelBitmap[firstLevel] == 0)
                    control->firstLevelBitmap &= ~(1u << firstLevel);
            }
        }
    }

    // Cuts what lies beyond `size` off the block when it can form a block of
    // its own. The tail starts out used; the caller releases it.
    BlockHeader* SplitTail(BlockHeader* block, size_t size)
    {
        const size_t total = BlockSize(block);
        if (total < size + kHeaderSize + kMinBlockSize)
            return nullptr;
        BlockHeader* tail = reinterpret_cast<BlockHeader*>(Payload(block) + size);
        tail->prevPhysical = block;
        tail->sizeAndFlags = total - size - kHeaderSize;
        NextPhysical(tail)->prevPhysical = tail;
        SetSize(block, size);
        return tail;
    }

    // Absorbs the next block when it is free; the block keeps its own flag.
    void MergeWithNext(Control* control, BlockHeader* block)
    {
        BlockHeader* next = NextPhysical(block);
        if (!IsFree(next))
            return;
        RemoveFree(control, next);
        SetSize(block, BlockSize(block) + kHeaderSize + BlockSize(next));
        NextPhysical(block)->prevPhysical = block;
    }

    BlockHeader* MergeWithPrevious(Control* control, BlockHeader* block)
    {
        BlockHeader* prev = block->prevPhysical;
        if (prev == nullptr || !IsFree(prev))
            return block;
        RemoveFree(control, prev);
        SetSize(prev, BlockSize(prev) + kHeaderSize + BlockSize(block));
        NextPhysical(prev)->prevPhysical = prev;
        return prev;
    }

    void ReleaseTail(Control* control, BlockHeader* tail)
    {
        SetFree(tail);
        MergeWithNext(control, tail);
        InsertFree(control, tail);
    }

    BlockHeader* TakeBlock(Control* control, size_t searchSize)
    {
        unsigned firstLevel, secondLevel;
        if (!MappingSearch(searchSize, &firstLevel, &secondLevel))
            return nullptr;
        BlockHeader* block = FindSuitable(control, &firstLevel, &secondLevel);
        if (block == nullptr)
            return nullptr;
        RemoveFree(control, block);
        return block;
    }

    void* FinishAllocation(Control* control, BlockHeader* block, size_t size)
    {
        if (BlockHeader* tail = SplitTail(block, size))
            ReleaseTail(control, tail);
        SetUsed(block);
        return Payload(block);
    }
}

tlsf_t tlsf_create_with_pool(void* memory, size_t bytes)
{
    if (memory == nullptr || (reinterpret_cast<uintptr_t>(memory) & (kAlignment - 1)) != 0)
        return nullptr;
    if (bytes < kControlSize + 2 * kHeaderSize + kMinBlockSize)
        return nullptr;

    size_t blockSize = (bytes - kControlSize - 2 * kHeaderSize) & ~(kAlignment - 1);
    if (blockSize > kMaxBlockSize)
        blockSize = kMaxBlockSize;

    Control* control = static_cast<Control*>(memory);
    memset(control, 0, sizeof(Control));
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    for (unsigned first = 0; first < kFirstLevelCount; ++first)
        for (unsigned second = 0; second < kSecondLevelCount; ++second)
            control->freeLists[first][second] = &control->nullBlock;

    BlockHeader* first = reinterpret_cast<BlockHeader*>(static_cast<char*>(memory) + kControlSize);
    first->prevPhysical = nullptr;
    first->sizeAndFlags = blockSize | kFreeBit;
    BlockHeader* end = NextPhysical(first);
    end->prevPhysical = first;
    end->sizeAndFlags = 0;
    control->firstBlock = first;
    control->endMarker = end;
    InsertFree(control, first);
    return control;
}

void tlsf_destroy(tlsf_t)
{
}

void* tlsf_malloc(tlsf_t tlsf, size_t bytes)
{
    Control* control = static_cast<Control*>(tlsf);
    const size_t size = AdjustRequest(bytes);
    if (size == 0)
        return nullptr;
    BlockHeader* block = TakeBlock(control, size);
    if (block == nullptr)
        return nullptr;
    return FinishAllocation(control, block, size);
}

void* tlsf_memalign(tlsf_t tlsf, size_t alignment, size_t bytes)
{
    if (alignment <= kAlignment)
        return tlsf_malloc(tlsf, bytes);
    if ((alignment & (alignment - 1)) != 0 || alignment > kMaxBlockSize / 2)
        return nullptr;

    Control* control = static_cast<Control*>(tlsf);
    const size_t size = AdjustRequest(bytes);
    if (size == 0 || size > kMaxBlockSize - alignment - kMinGap)
        return nullptr;

    // Enough for the worst gap in front of the aligned payload.
    BlockHeader* block = TakeBlock(control, size + alignment + kMinGap);
    if (block == nullptr)
        return nullptr;

    char* payload = Payload(block);
    uintptr_t aligned = AlignUp(reinterpret_cast<uintptr_t>(payload), alignment);
    size_t gap = aligned - reinterpret_cast<uintptr_t>(payload);
    if (gap != 0 && gap < kMinGap)
    {
        aligned = AlignUp(reinterpret_cast<uintptr_t>(payload) + kMinGap, alignment);
        gap = aligned - reinterpret_cast<uintptr_t>(payload);
    }

    if (gap != 0)
    {
        // The block came off a free list, so both its neighbours are used: the
        // leading part goes back as a free block without merging.
        BlockHeader* rest = FromPayload(reinterpret_cast<void*>(aligned));
        rest->prevPhysical = block;
        rest->sizeAndFlags = BlockSize(block) - gap;
        NextPhysical(rest)->prevPhysical = rest;
        block->sizeAndFlags = (gap - kHeaderSize) | kFreeBit;
        InsertFree(control, block);
        block = rest;
    }
    return FinishAllocation(control, block, size);
}

void tlsf_free(tlsf_t tlsf, void* ptr)
{
    if (ptr == nullptr)
        return;
    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromPayload(ptr);
    SetFree(block);
    block = MergeWithPrevious(control, block);
    MergeWithNext(control, block);
    InsertFree(control, block);
}

void* tlsf_realloc_align(tlsf_t tlsf, void* ptr, size_t alignment, size_t size)
{
    if (ptr == nullptr)
        return tlsf_memalign(tlsf, alignment, size);
    if (size == 0)
    {
        tlsf_free(tlsf, ptr);
        return nullptr;
    }

    Control* control = static_cast<Control*>(tlsf);
    BlockHeader* block = FromPayload(ptr);
    const size_t current = BlockSize(block);
    const size_t wanted = AdjustRequest(size);
    if (wanted == 0)
        return nullptr;

    const size_t effectiveAlignment = alignment > kAlignment ? alignment : kAlignment;
    if ((reinterpret_cast<uintptr_t>(ptr) & (effectiveAlignment - 1)) == 0)
    {
        if (wanted > current)
        {
            const BlockHeader* next = NextPhysical(block);
            if (IsFree(next) && current + kHeaderSize + BlockSize(next) >= wanted)
                MergeWithNext(control, block);
        }
        if (BlockSize(block) >= wanted)
        {
            if (BlockHeader* tail = SplitTail(block, wanted))
                ReleaseTail(control, tail);
            return ptr;
        }
    }

    void* moved = tlsf_memalign(tlsf, alignment, size);
    if (moved == nullptr)
        return nullptr;
    CopyPayload(moved, ptr, current < size ? current : size);
    tlsf_free(tlsf, ptr);
    return moved;
}

size_t tlsf_block_size(const void* ptr)
{
    return ptr != nullptr ? BlockSize(FromPayload(ptr)) : 0;
}

void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    const Control* control = static_cast<const Control*>(tlsf);
    for (BlockHeader* block = control->firstBlock; block != control->endMarker; block = NextPhysical(block))
        walker(Payload(block), BlockSize(block), IsFree(block) ? 0 : 1, user);
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = static_cast<Control*>(tlsf);
    int problems = 0;

    // Physical chain: back links, no two free neighbours, blocks inside the pool.
    size_t freeInChain = 0;
    const BlockHeader* prev = nullptr;
    const BlockHeader* block = control->firstBlock;
    while (block != control->endMarker)
    {
        if (block > control->endMarker || BlockSize(block) < kMinBlockSize)
        {
            ++problems;
            break;
        }
        if (block->prevPhysical != prev)
            ++problems;
        if (IsFree(block))
        {
            ++freeInChain;
            if (prev != nullptr && IsFree(prev))
                ++problems;
        }
        prev = block;
        block = NextPhysical(block);
    }
    if (block == control->endMarker && control->endMarker->prevPhysical != prev)
        ++problems;

    // Free lists: every entry free, in the list its size maps to, bitmaps in step.
    size_t freeInLists = 0;
    for (unsigned first = 0; first < kFirstLevelCount; ++first)
    {
        const bool firstBit = (control->firstLevelBitmap & (1u << first)) != 0;
        if (firstBit != (control->secondLevelBitmap[first] != 0))
            ++problems;
        for (unsigned second = 0; second < kSecondLevelCount; ++second)
        {
            const BlockHeader* head = control->freeLists[first][second];
            const bool secondBit = (control->secondLevelBitmap[first] & (1u << second)) != 0;
            if (secondBit != (head != &control->nullBlock))
                ++problems;
            for (const BlockHeader* entry = head; entry != &control->nullBlock; entry = entry->nextFree)
            {
                unsigned entryFirst, entrySecond;
                MappingInsert(BlockSize(entry), &entryFirst, &entrySecond);
                if (!IsFree(entry) || entryFirst != first || entrySecond != second)
                    ++problems;
                if (++freeInLists > freeInChain)
                    return problems + 1;
            }
        }
    }
    if (freeInLists != freeInChain)
        ++problems;
    return problems;
}

size_t tlsf_pool_overhead()
{
    return kControlSize + 2 * kHeaderSize;
}

size_t tlsf_block_size_max()
{
    return kMaxBlockSize;
}
