#pragma once
// The 16 bytes in front of every block of the heap, default and bucket
// allocators, and the padding before them that aligns the user pointer.
//
// From the raw block start R:
//   R              padding - 4 bytes of 0xAB      (only when padding > 4)
//   H - 4          padding word = padding * 2 + 1 (only when padding > 0)
//   H = R + pad    size word: bit 0 has-padding flag, bits 1-63 requested size
//   H + 8          ProfilerAllocationHeader: the block's allocation root
//   U = H + 16     user pointer, aligned to the requested alignment
// Bit 0 of the first word at R tells whether padding is there: the 0xAB
// pattern and the padding word are odd, a size word without padding is even.

#include "Runtime/Allocator/MemLabelId.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

// The root word, written by the memory profiler when it registers the block.
struct ProfilerAllocationHeader
{
    AllocationRootWithSalt m_Root;
};

namespace AllocationHeaderDetail
{
    const uint32_t kPaddingPattern = 0xABABABABu;

    inline uint32_t Load32(const void* address)
    {
        uint32_t value;
        memcpy(&value, address, sizeof(value));
        return value;
    }

    inline uint64_t Load64(const void* address)
    {
        uint64_t value;
        memcpy(&value, address, sizeof(value));
        return value;
    }

    // Writes the padding word and the pattern into the padding bytes in front
    // of a header.
    inline void WritePadding(char* header, size_t padding)
    {
        if (padding == 0)
            return;
        const uint32_t word = uint32_t(padding * 2 + 1);
        memcpy(header - sizeof(uint32_t), &word, sizeof(word));
        memset(header - padding, 0xAB, padding - sizeof(uint32_t));
    }

    void ReportHeaderError(const char* message);
}

// The size word on its own: flag in bit 0, requested size in bits 1-63. Kept
// as two 32-bit halves so that a record on any 4-byte boundary is usable.
class AllocationSizeHeader
{
public:
    static const bool kHasAllocationSize = true;

    // Placed at raw start + padding; writes the padding in front of itself.
    void InitAllocationSizeHeader(size_t padding, size_t size)
    {
        AllocationHeaderDetail::WritePadding(reinterpret_cast<char*>(this), padding);
        SetWord(uint64_t(size) << 1 | (padding != 0 ? 1u : 0u));
    }

    bool HasPadding() const { return (m_Word[0] & 1) != 0; }
    size_t GetPaddingCount() const
    {
        return HasPadding() ? AllocationHeaderDetail::Load32(reinterpret_cast<const char*>(this) - sizeof(uint32_t)) >> 1 : 0;
    }
    size_t GetRequestedSize() const { return size_t(AllocationHeaderDetail::Load64(m_Word) >> 1); }

private:
    void SetWord(uint64_t word) { memcpy(m_Word, &word, sizeof(word)); }

    uint32_t m_Word[2]; // little-endian: m_Word[0] holds the flag
};

// The same word with only the flag, for allocators that know block sizes
// without it.
class NullAllocationSizeHeader
{
public:
    static const bool kHasAllocationSize = false;

    void InitAllocationSizeHeader(size_t padding, size_t size)
    {
        (void)size;
        AllocationHeaderDetail::WritePadding(reinterpret_cast<char*>(this), padding);
        m_Word[0] = padding != 0 ? 1u : 0u;
        m_Word[1] = 0;
    }

    bool HasPadding() const { return (m_Word[0] & 1) != 0; }
    size_t GetPaddingCount() const
    {
        return HasPadding() ? AllocationHeaderDetail::Load32(reinterpret_cast<const char*>(this) - sizeof(uint32_t)) >> 1 : 0;
    }
    size_t GetRequestedSize() const { return 0; }

private:
    uint32_t m_Word[2];
};

template<class SizeHeader>
class AllocationHeaderBase : public SizeHeader
{
public:
    static const bool kHasAllocationSize = SizeHeader::kHasAllocationSize;
    // The size word and the root word.
    static const size_t kHeaderSize = sizeof(SizeHeader) + sizeof(ProfilerAllocationHeader);

    // A raw block of this many bytes always holds header, padding and the block.
    static size_t CalculateNeededAllocationSize(size_t size, size_t alignment) { return size + alignment + kHeaderSize - 1; }

    // Padding that puts the user pointer on the alignment (a power of two).
    static size_t GetRequiredPadding(const void* rawPtr, size_t alignment)
    {
        return (alignment - 1) - ((reinterpret_cast<uintptr_t>(rawPtr) + kHeaderSize - 1) & (alignment - 1));
    }

    // Places the header for a block of `size` bytes in the raw block; the
    // root word is left as it is.
    static AllocationHeaderBase* Init(void* rawPtr, size_t size, size_t alignment)
    {
        const size_t padding = GetRequiredPadding(rawPtr, alignment);
        AllocationHeaderBase* header = reinterpret_cast<AllocationHeaderBase*>(static_cast<char*>(rawPtr) + padding);
        header->InitAllocationSizeHeader(padding, size);
        return header;
    }

    static AllocationHeaderBase* GetAllocationHeader(const void* userPtr)
    {
        return reinterpret_cast<AllocationHeaderBase*>(const_cast<char*>(static_cast<const char*>(userPtr)) - kHeaderSize);
    }

    static AllocationHeaderBase* GetAllocationHeaderFromRawPtr(const void* rawPtr)
    {
        const char* cursor = static_cast<const char*>(rawPtr);
        if ((AllocationHeaderDetail::Load32(cursor) & 1) == 0)
            return reinterpret_cast<AllocationHeaderBase*>(const_cast<char*>(cursor));
        while (AllocationHeaderDetail::Load32(cursor) == AllocationHeaderDetail::kPaddingPattern)
            cursor += sizeof(uint32_t);
        // The cursor is on the padding word; the header follows it.
        return reinterpret_cast<AllocationHeaderBase*>(const_cast<char*>(cursor) + sizeof(uint32_t));
    }

    // Checks the padding in front of the header found from a raw pointer.
    // The integer is not used by the check.
    static bool ValidateIntegrity(const void* rawPtr, int param)
    {
        (void)param;
        const char* raw = static_cast<const char*>(rawPtr);
        if ((reinterpret_cast<uintptr_t>(raw) & 3) != 0)
        {
            AllocationHeaderDetail::ReportHeaderError("Unaligned memory is passed to ValidateIntegrity!");
            return false;
        }
        if ((AllocationHeaderDetail::Load32(raw) & 1) == 0)
            return true;

        size_t skipped = 0;
        while (AllocationHeaderDetail::Load32(raw + skipped) == AllocationHeaderDetail::kPaddingPattern)
            skipped += sizeof(uint32_t);
        skipped += sizeof(uint32_t);

        // The candidate may sit on any 4-byte boundary: read it word-wise.
        const char* candidate = raw + skipped;
        if ((AllocationHeaderDetail::Load64(candidate) & 1) == 0)
        {
            AllocationHeaderDetail::ReportHeaderError("Padded allocation doesn't has a padding flag. Header is corrupted!");
            return false;
        }
        const size_t padding = AllocationHeaderDetail::Load32(candidate - sizeof(uint32_t)) >> 1;
        if (padding != skipped)
        {
            AllocationHeaderDetail::ReportHeaderError("Header have invalid padding count. Header is corrupted!");
            return false;
        }
        return true;
    }

    void* GetRawPtr() const { return const_cast<char*>(reinterpret_cast<const char*>(this)) - this->GetPaddingCount(); }
    void* GetUserPtr() const { return const_cast<char*>(reinterpret_cast<const char*>(this)) + kHeaderSize; }
    ProfilerAllocationHeader* GetProfilerHeader() const
    {
        return reinterpret_cast<ProfilerAllocationHeader*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + sizeof(SizeHeader));
    }
};

typedef AllocationHeaderBase<AllocationSizeHeader> AllocationHeader;
