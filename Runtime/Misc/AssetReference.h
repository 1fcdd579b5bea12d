#pragma once
// AssetReference: keeps an asset from being unloaded as unused while native
// code that is not an engine object holds it. Every reference counts itself
// in the process-wide storage, whose identifiers the unused-asset collection
// takes as roots. References are made, assigned and dropped on one thread
// at a time, never while a collection runs.

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Core/Containers/hash_map.h"

class GarbageCollectorThreadState;

class AssetReference
{
public:
    AssetReference()
        : m_InstanceID(0)
    {
    }
    explicit AssetReference(PPtr<Object> asset);
    // A copy counts itself, like an assignment.
    AssetReference(const AssetReference& other);
    AssetReference& operator=(const AssetReference& other);
    ~AssetReference();

    int GetInstanceID() const { return m_InstanceID; }

private:
    int m_InstanceID;
};

class AssetReferenceStorage
{
public:
    AssetReferenceStorage();
    ~AssetReferenceStorage();

    void AddReference(int instanceID);
    // Drops one count; the entry goes with its last one.
    void ReleaseReference(int instanceID);
    // 0 for identifiers without an entry.
    int GetReferenceCount(int instanceID) const;
    size_t GetEntryCount() const { return m_Counts.size(); }

    // Marks every held identifier as a root of the collection.
    static void GarbageCollectCallback(AssetReferenceStorage* storage, GarbageCollectorThreadState& state);

    AssetReferenceStorage(const AssetReferenceStorage&) = delete;
    AssetReferenceStorage& operator=(const AssetReferenceStorage&) = delete;

private:
    core::hash_map<int, int> m_Counts;
};

AssetReferenceStorage& GetAssetReferenceStorage();
