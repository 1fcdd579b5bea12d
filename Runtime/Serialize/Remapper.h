#pragma once
// The two-way map between instance identifiers and the objects of serialized
// files. File objects get positive even identifiers (2, 4, 6, ... in order of
// first use); while one file loads at once its identifiers can be reserved
// as one range, first + 2 * local identifier, which never enters the maps.
// Not thread-safe: the persistent manager calls it under its manager mutex.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Containers/flat_set.h"
#include "Runtime/Serialize/SerializedObjectIdentifier.h"

#include <map>
#include <stdint.h>
#include <vector>

class Remapper
{
public:
    static const char* const kHighestInstanceIDOverflowErrorMessage;

    explicit Remapper(MemLabelId label);

    // 0 for file -1; inside the reserved range for the reserved file;
    // otherwise the mapped identifier, or a new one entered into both maps.
    int GetOrGenerateInstanceID(const SerializedObjectIdentifier& identifier);
    // False, with (-1, 0), for an identifier that names nothing.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    // Drops any mapping of either side, then maps the two to each other.
    void SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier);
    void Remove(int instanceID);
    // Appends the removed identifiers in ascending order of local identifier.
    void RemoveCompleteSerializedFileIndex(int serializedFileIndex, std::vector<int>& removedInstanceIDs);
    // The mapped identifiers of the file whose objects are in memory now.
    void GetAllLoadedObjectsForSerializedFileIndex(int serializedFileIndex, core::flat_set<int>& objects) const;

    // Reserves first = highest + 2 up to last = first + 2 * count for the
    // file. The count comes from file data: a count below 0, or a range past
    // the largest identifier, is refused (false) and nothing changes.
    bool PreallocateIDs(int64_t count, int serializedFileIndex, int& firstPreallocatedID, int& lastPreallocatedID);
    bool IsPreallocatedID(int instanceID) const;
    void ClearPreallocateIDs();

    // Ends the process with kHighestInstanceIDOverflowErrorMessage when the
    // step would pass 2147483647.
    void IncreaseHighestInstanceIDAndCrashInCaseOfOverflow(int32_t step);

    bool IsInstanceIDMappedToAnything(int instanceID) const { return m_InstanceIDToSerializedObjectIdentifier.count(instanceID) != 0; }
    bool IsSerializedObjectIdentifierMappedToAnything(const SerializedObjectIdentifier& identifier) const
    {
        return m_SerializedObjectIdentifierToInstanceID.count(identifier) != 0;
    }
    size_t GetMappingCount() const { return m_InstanceIDToSerializedObjectIdentifier.size(); }
    int GetHighestInstanceID() const { return m_HighestInstanceID; }

    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

private:
    typedef std::map<SerializedObjectIdentifier, int, std::less<SerializedObjectIdentifier>,
        stl_allocator<std::pair<const SerializedObjectIdentifier, int>, kMemSerializationId> > SerializedObjectIdentifierToInstanceID;
    typedef std::map<int, SerializedObjectIdentifier, std::less<int>,
        stl_allocator<std::pair<const int, SerializedObjectIdentifier>, kMemSerializationId> > InstanceIDToSerializedObjectIdentifierMap;

    SerializedObjectIdentifierToInstanceID m_SerializedObjectIdentifierToInstanceID;
    InstanceIDToSerializedObjectIdentifierMap m_InstanceIDToSerializedObjectIdentifier;
    int32_t m_HighestInstanceID;
    int32_t m_PreallocatedFirst;
    int32_t m_PreallocatedLast;
    int32_t m_PreallocatedFileIndex;
};
