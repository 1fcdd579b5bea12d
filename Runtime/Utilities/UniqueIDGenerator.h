#pragma once
// UniqueIDGenerator: 32-bit identifiers made of a 24-bit index and an 8-bit
// version, so that a stale identifier of a reused index is recognised.
// Index 0 is never handed out; the null identifier (0) never exists. Not
// locked: one thread at a time uses an instance.

#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

struct UniqueSmallID
{
    uint32_t id; // version << 24 | index

    UniqueSmallID() : id(0) {}
    explicit UniqueSmallID(uint32_t value) : id(value) {}

    uint32_t GetIndex() const { return id & 0xFFFFFFu; }
    uint32_t GetVersion() const { return id >> 24; }

    bool operator==(const UniqueSmallID& other) const { return id == other.id; }
    bool operator!=(const UniqueSmallID& other) const { return id != other.id; }
};

class UniqueIDGenerator
{
public:
    static const uint32_t kIndexMask = 0xFFFFFFu;

    explicit UniqueIDGenerator(const MemLabelId& label = kMemUtility);

    // The null identifier, with an error logged, once all 2^24 - 2 indices
    // are in use.
    UniqueSmallID CreateID();
    uint32_t CreatePureIndex() { return CreateID().GetIndex(); }

    // A stale identifier (an older version of its index) is ignored, so it
    // cannot free the index's current owner.
    void DestroyID(UniqueSmallID id);
    // The most recently freed index is reused first; an index that is not in
    // use is ignored.
    void DestroyPureIndex(uint32_t index);

    // Allocated, with this version.
    bool Exists(UniqueSmallID id) const;

    // Destroys every index in use, lowest first; the table keeps its size.
    void DestroyAllIndices();
    // Frees the table. A later CreateID starts over with a fresh table.
    void Cleanup();

    // Slots in the table, the reserved slot 0 included.
    size_t GetTableSize() const { return m_Entries.size(); }

private:
    void Reset();
    bool IsAllocated(uint32_t index) const { return index < m_Entries.size() && (m_Entries[index] & kIndexMask) == index; }

    // Per index: the index itself while allocated, else the next free index;
    // the high 8 bits hold the index's current version.
    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FreeHead;
};
