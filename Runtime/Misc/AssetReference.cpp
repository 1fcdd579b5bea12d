#include "Runtime/Misc/AssetReference.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
    RuntimeStatic<AssetReferenceStorage> gAssetReferenceStorage(kMemAssetReference, "Managers", "AssetReferenceStorage");
}

AssetReferenceStorage& GetAssetReferenceStorage()
{
    return *gAssetReferenceStorage;
}

AssetReferenceStorage::AssetReferenceStorage()
    : m_Counts(kMemAssetReference)
{
    GlobalCallbacks::Get().garbageCollectSharedAssets.Register(&AssetReferenceStorage::GarbageCollectCallback, this);
}

AssetReferenceStorage::~AssetReferenceStorage()
{
    GlobalCallbacks::Get().garbageCollectSharedAssets.Unregister(&AssetReferenceStorage::GarbageCollectCallback, this);
}

void AssetReferenceStorage::AddReference(int instanceID)
{
    core::hash_map<int, int>::iterator found = m_Counts.find(instanceID);
    if (found == m_Counts.end())
        m_Counts.insert(instanceID, 1);
    else
        ++found->second;
}

void AssetReferenceStorage::ReleaseReference(int instanceID)
{
    core::hash_map<int, int>::iterator found = m_Counts.find(instanceID);
    if (found == m_Counts.end())
        return;
    if (--found->second <= 0)
        m_Counts.erase(found);
}

int AssetReferenceStorage::GetReferenceCount(int instanceID) const
{
    core::hash_map<int, int>::const_iterator found = m_Counts.find(instanceID);
    return found == m_Counts.end() ? 0 : found->second;
}

void AssetReferenceStorage::GarbageCollectCallback(AssetReferenceStorage* storage, GarbageCollectorThreadState& state)
{
    for (core::hash_map<int, int>::const_iterator it = storage->m_Counts.begin(); it != storage->m_Counts.end(); ++it)
        MarkInstanceIDAsRoot(it->first, state);
}

AssetReference::AssetReference(PPtr<Object> asset)
    : m_InstanceID(asset.GetInstanceID())
{
    if (m_InstanceID != 0)
        GetAssetReferenceStorage().AddReference(m_InstanceID);
}

AssetReference::AssetReference(const AssetReference& other)
    : m_InstanceID(other.m_InstanceID)
{
    if (m_InstanceID != 0)
        GetAssetReferenceStorage().AddReference(m_InstanceID);
}

AssetReference& AssetReference::operator=(const AssetReference& other)
{
    if (&other == this || other.m_InstanceID == m_InstanceID)
        return *this;
    if (m_InstanceID != 0)
        GetAssetReferenceStorage().ReleaseReference(m_InstanceID);
    m_InstanceID = other.m_InstanceID;
    if (m_InstanceID != 0)
        GetAssetReferenceStorage().AddReference(m_InstanceID);
    return *this;
}

AssetReference::~AssetReference()
{
    if (m_InstanceID != 0)
        GetAssetReferenceStorage().ReleaseReference(m_InstanceID);
}
