#pragma once
// Memory labels: every allocation names one, and it decides which allocator
// serves the block and which counters and allocation root it is charged to.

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

// kMemDefaultId, kMemTempAllocId, ...: the identifiers, for template arguments.
enum MemLabelIdentifierValue : MemLabelIdentifier
{
#define DO_LABEL(name, id) kMem##name##Id = id,
#include "Runtime/Allocator/MemoryLabelList.h"
#undef DO_LABEL
};

// kMemDefault, kMemTempAlloc, ...: the fixed labels with no root. Constant
// initialised, so they are usable from the first allocation on.
#define DO_LABEL(name, id) inline constexpr MemLabelId kMem##name(id, AllocationRootWithSalt{ 0, kNoRootIndex });
#include "Runtime/Allocator/MemoryLabelList.h"
#undef DO_LABEL

// Bit set passed with every request.
enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    // Return null when the memory cannot be had instead of the out-of-memory
    // report; an overflowing size is then a warning, not a fatal error.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};
