#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"

#include <stdlib.h>

const char* const Remapper::kHighestInstanceIDOverflowErrorMessage =
    "The highest instance ID in the Remapper has overflown. The application will now exit.";

namespace
{
    const int64_t kLargestInstanceID = 2147483647;
}

Remapper::Remapper(MemLabelId label)
    : m_SerializedObjectIdentifierToInstanceID(std::less<SerializedObjectIdentifier>(),
          SerializedObjectIdentifierToInstanceID::allocator_type(label.GetRootReference()))
    , m_InstanceIDToSerializedObjectIdentifier(std::less<int>(), InstanceIDToSerializedObjectIdentifierMap::allocator_type(label.GetRootReference()))
    , m_HighestInstanceID(0)
    , m_PreallocatedFirst(0)
    , m_PreallocatedLast(0)
    , m_PreallocatedFileIndex(-1)
{
}

void Remapper::IncreaseHighestInstanceIDAndCrashInCaseOfOverflow(int32_t step)
{
    if (kLargestInstanceID - m_HighestInstanceID >= step)
    {
        m_HighestInstanceID += step;
        return;
    }
    // Handing out a wrapped identifier would make two objects one; nothing
    // sensible can go on.
    DebugStringToFile(kHighestInstanceIDOverflowErrorMessage, __FILE__, __LINE__, -1, kError);
    abort();
}

int Remapper::GetOrGenerateInstanceID(const SerializedObjectIdentifier& identifier)
{
    if (identifier.serializedFileIndex == -1)
        return 0;
    // Only identifiers the reserved range holds are computed: a reference
    // past the file's highest identifier would otherwise land on an
    // identifier handed out later to another object.
    if (identifier.serializedFileIndex == m_PreallocatedFileIndex && identifier.localIdentifierInFile >= 0
        && identifier.localIdentifierInFile <= (int64_t(m_PreallocatedLast) - m_PreallocatedFirst) / 2)
        return int(m_PreallocatedFirst + 2 * identifier.localIdentifierInFile);

    SerializedObjectIdentifierToInstanceID::iterator found = m_SerializedObjectIdentifierToInstanceID.lower_bound(identifier);
    if (found != m_SerializedObjectIdentifierToInstanceID.end() && found->first == identifier)
        return found->second;
    found = m_SerializedObjectIdentifierToInstanceID.insert(found, std::make_pair(identifier, 0));
    IncreaseHighestInstanceIDAndCrashInCaseOfOverflow(2);
    found->second = m_HighestInstanceID;
    m_InstanceIDToSerializedObjectIdentifier[m_HighestInstanceID] = identifier;
    return m_HighestInstanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    if (IsPreallocatedID(instanceID))
    {
        identifier.serializedFileIndex = m_PreallocatedFileIndex;
        identifier.localIdentifierInFile = (int64_t(instanceID) - m_PreallocatedFirst) / 2;
        return true;
    }
    InstanceIDToSerializedObjectIdentifierMap::const_iterator found = m_InstanceIDToSerializedObjectIdentifier.find(instanceID);
    if (found == m_InstanceIDToSerializedObjectIdentifier.end())
    {
        identifier = SerializedObjectIdentifier();
        return false;
    }
    identifier = found->second;
    return true;
}

void Remapper::SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier)
{
    Remove(instanceID);
    SerializedObjectIdentifierToInstanceID::iterator previous = m_SerializedObjectIdentifierToInstanceID.find(identifier);
    if (previous != m_SerializedObjectIdentifierToInstanceID.end())
    {
        m_InstanceIDToSerializedObjectIdentifier.erase(previous->second);
        m_SerializedObjectIdentifierToInstanceID.erase(previous);
    }
    m_SerializedObjectIdentifierToInstanceID[identifier] = instanceID;
    m_InstanceIDToSerializedObjectIdentifier[instanceID] = identifier;
}

void Remapper::Remove(int instanceID)
{
    InstanceIDToSerializedObjectIdentifierMap::iterator found = m_InstanceIDToSerializedObjectIdentifier.find(instanceID);
    if (found == m_InstanceIDToSerializedObjectIdentifier.end())
        return;
    m_SerializedObjectIdentifierToInstanceID.erase(found->second);
    m_InstanceIDToSerializedObjectIdentifier.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>& removedInstanceIDs)
{
    const SerializedObjectIdentifierToInstanceID::iterator first =
        m_SerializedObjectIdentifierToInstanceID.lower_bound(SerializedObjectIdentifier(serializedFileIndex, INT64_MIN));
    const SerializedObjectIdentifierToInstanceID::iterator last =
        m_SerializedObjectIdentifierToInstanceID.upper_bound(SerializedObjectIdentifier(serializedFileIndex, INT64_MAX));
    for (SerializedObjectIdentifierToInstanceID::iterator i = first; i != last; ++i)
    {
        m_InstanceIDToSerializedObjectIdentifier.erase(i->second);
        removedInstanceIDs.push_back(i->second);
    }
    m_SerializedObjectIdentifierToInstanceID.erase(first, last);
}

void Remapper::GetAllLoadedObjectsForSerializedFileIndex(int serializedFileIndex, core::flat_set<int>& objects) const
{
    const SerializedObjectIdentifierToInstanceID::const_iterator first =
        m_SerializedObjectIdentifierToInstanceID.lower_bound(SerializedObjectIdentifier(serializedFileIndex, INT64_MIN));
    const SerializedObjectIdentifierToInstanceID::const_iterator last =
        m_SerializedObjectIdentifierToInstanceID.upper_bound(SerializedObjectIdentifier(serializedFileIndex, INT64_MAX));
    for (SerializedObjectIdentifierToInstanceID::const_iterator i = first; i != last; ++i)
    {
        if (Object::LookUpInstanceID(i->second) != nullptr)
            objects.insert(i->second);
    }
}

bool Remapper::PreallocateIDs(int64_t count, int serializedFileIndex, int& firstPreallocatedID, int& lastPreallocatedID)
{
    // The count is the largest local identifier of a file: outside data.
    if (count < 0 || count > kLargestInstanceID || int64_t(m_HighestInstanceID) + 2 + 2 * count > kLargestInstanceID)
        return false;
    IncreaseHighestInstanceIDAndCrashInCaseOfOverflow(2);
    m_PreallocatedFirst = m_HighestInstanceID;
    IncreaseHighestInstanceIDAndCrashInCaseOfOverflow(int32_t(2 * count));
    m_PreallocatedLast = m_HighestInstanceID;
    m_PreallocatedFileIndex = serializedFileIndex;
    firstPreallocatedID = m_PreallocatedFirst;
    lastPreallocatedID = m_PreallocatedLast;
    return true;
}

bool Remapper::IsPreallocatedID(int instanceID) const
{
    return m_PreallocatedFileIndex != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast;
}

void Remapper::ClearPreallocateIDs()
{
    m_PreallocatedFirst = 0;
    m_PreallocatedLast = 0;
    m_PreallocatedFileIndex = -1;
}
