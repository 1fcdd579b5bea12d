#pragma once
// What an allocation request names: a memory label (its identifier and the
// allocation root the block is charged to) and the request's options. The
// fixed labels themselves, kMemDefault and the rest, are in MemoryLabels.h:
// a header that only passes labels along includes this one, so that adding
// a label rebuilds only the code that names one.

#include <stddef.h>
#include <stdint.h>

typedef int32_t MemLabelIdentifier;

// Identifier ranges.
const MemLabelIdentifier kLastTemporaryMemLabel = 8; // 1 to 8: temporary, never counted
const MemLabelIdentifier kMemLabelCount = 156; // fixed labels 0 to 155
const MemLabelIdentifier kFirstCustomMemLabel = 156;
const int kMaxCustomAllocators = 512; // custom labels 156 to 667

const uint32_t kNoRootIndex = 0xFFFFFFFFu;

// The allocation root a block is attributed to; the salt detects a reused root slot.
struct AllocationRootWithSalt
{
    int32_t m_Salt;
    uint32_t m_RootReferenceIndex;

    static const AllocationRootWithSalt kNoRoot;

    constexpr bool IsValid() const { return m_RootReferenceIndex != kNoRootIndex; }
    constexpr bool operator==(const AllocationRootWithSalt& other) const
    {
        return m_Salt == other.m_Salt && m_RootReferenceIndex == other.m_RootReferenceIndex;
    }
    constexpr bool operator!=(const AllocationRootWithSalt& other) const { return !(*this == other); }
};

inline constexpr AllocationRootWithSalt AllocationRootWithSalt::kNoRoot = { 0, kNoRootIndex };

struct MemLabelId
{
    AllocationRootWithSalt m_RootReference;
    MemLabelIdentifier identifier;

    constexpr MemLabelId()
        : m_RootReference{ 0, kNoRootIndex }
        , identifier(-1)
    {
    }

    constexpr MemLabelId(MemLabelIdentifier id, AllocationRootWithSalt root)
        : m_RootReference(root)
        , identifier(id)
    {
    }

    constexpr bool HasRootReference() const { return m_RootReference.IsValid(); }
    constexpr AllocationRootWithSalt GetRootReference() const { return m_RootReference; }
    constexpr bool IsTemporary() const { return identifier <= kLastTemporaryMemLabel; }
};

// Bit set passed with every request.
enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    // Return null when the memory cannot be had instead of the out-of-memory
    // report; an overflowing size is then a warning, not a fatal error.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};
