#include "Runtime/Utilities/UniqueIDGenerator.h"

#include "Runtime/Logging/LogAssert.h"

namespace
{
    // Slot 0's entry: an index no allocated slot can have.
    const uint32_t kReservedEntry = 0x00FFFFFFu;
}

UniqueIDGenerator::UniqueIDGenerator(const MemLabelId& label)
    : m_Entries(label)
    , m_FreeHead(1)
{
    m_Entries.push_back(kReservedEntry);
}

void UniqueIDGenerator::Reset()
{
    m_Entries.clear_dealloc();
    m_Entries.push_back(kReservedEntry);
    m_FreeHead = 1;
}

UniqueSmallID UniqueIDGenerator::CreateID()
{
    if (m_Entries.empty())
        Reset();

    if (m_FreeHead == m_Entries.size())
    {
        // The index field cannot name a slot past 2^24 - 2; the next one
        // would wrap onto the reserved slot.
        if (m_FreeHead >= kIndexMask)
        {
            DebugStringToFile("UniqueIDGenerator: every index is in use.", __FILE__, __LINE__, -1, kError);
            return UniqueSmallID();
        }
        m_Entries.push_back((m_FreeHead + 1) & kIndexMask);
    }

    const uint32_t index = m_FreeHead;
    const uint32_t entry = m_Entries[index];
    m_FreeHead = entry & kIndexMask;
    const uint32_t version = ((entry >> 24) + 1) & 0xFFu;
    const uint32_t id = (version << 24) | index;
    m_Entries[index] = id;
    return UniqueSmallID(id);
}

void UniqueIDGenerator::DestroyID(UniqueSmallID id)
{
    if (Exists(id))
        DestroyPureIndex(id.GetIndex());
}

void UniqueIDGenerator::DestroyPureIndex(uint32_t index)
{
    // A second destroy would link the index to itself and hand it out twice.
    if (index == 0 || !IsAllocated(index))
        return;
    m_Entries[index] = (m_Entries[index] & ~kIndexMask) | (m_FreeHead & kIndexMask);
    m_FreeHead = index;
}

bool UniqueIDGenerator::Exists(UniqueSmallID id) const
{
    const uint32_t index = id.GetIndex();
    return index < m_Entries.size() && m_Entries[index] == id.id;
}

void UniqueIDGenerator::DestroyAllIndices()
{
    for (uint32_t index = 1; index < m_Entries.size(); ++index)
        DestroyPureIndex(index);
}

void UniqueIDGenerator::Cleanup()
{
    m_Entries.clear_dealloc();
    m_FreeHead = uint32_t(-1);
}
