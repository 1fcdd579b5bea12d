#include "Runtime/Misc/ResourceManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/Containers/hash_set.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"

#include <algorithm>

OZMAR_CLASS_TRAITS(ResourceManager, "", "ResourceManager", 147, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(ResourceManager)

template<>
const ConstVariantRef* RegisterAttributes<ResourceManager>(size_t& count)
{
    static const HasNoReferencesAttribute attribute;
    static const ConstVariantRef attributes[] = { ConstVariantRef(attribute) };
    count = 1;
    return attributes;
}

ResourceManager::ResourceManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_DependentAssets(kMemResource)
    , m_AssetsChanged(true)
{
}

template<typename TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Container);
    TRANSFER(m_DependentAssets);
    if (transfer.IsReading())
        SortDependencies();
}

void ResourceManager::SortDependencies()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), Dependency::Sorter());
}

void ResourceManager::SetDependencies(const dynamic_array<Dependency>& dependencies)
{
    m_DependentAssets = dependencies;
    SortDependencies();
}

ResourceManager::Range ResourceManager::GetPathRange(const core::string& path) const
{
    core::string lowered(path);
    for (size_t i = 0; i < lowered.size(); ++i)
    {
        if (lowered[i] >= 'A' && lowered[i] <= 'Z')
            lowered[i] = char(lowered[i] - 'A' + 'a');
    }
    return m_Container.equal_range(lowered);
}

const ResourceManager::Dependency* ResourceManager::FindDependency(int instanceID) const
{
    Dependency key;
    key.m_Object = PPtr<Object>(instanceID);
    const Dependency* found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, Dependency::Sorter());
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return found;
}

void ResourceManager::FindDependencies(int instanceID, dynamic_array<int>& inOut) const
{
    // A set beside the array answers "already listed" for long closures;
    // the order is the depth-first pre-order of the records.
    core::hash_set<int> listed(kMemTempAlloc);
    for (size_t i = 0; i < inOut.size(); ++i)
        listed.insert(inOut[i]);
    dynamic_array<int> pending(kMemTempAlloc);
    pending.push_back(instanceID);
    while (!pending.empty())
    {
        const int current = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        if (!listed.insert(current).second)
            continue;
        inOut.push_back(current);
        const Dependency* dependency = FindDependency(current);
        if (dependency == nullptr)
            continue;
        for (size_t i = dependency->m_Dependencies.size(); i > 0; --i)
            pending.push_back(dependency->m_Dependencies[i - 1].GetInstanceID());
    }
}

namespace
{
    const Ozmar::Type* GetTypeOfDependency(int instanceID)
    {
        if (Object* live = Object::LookUpInstanceID(instanceID))
            return live->GetType();
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr ? manager->GetSerializedType(instanceID) : nullptr;
    }

    struct PreloadFrame
    {
        const ResourceManager::Dependency* record;
        size_t next;
    };
}

void ResourceManager::PreloadDependencies(int instanceID)
{
    // The first pass loads only the closure's scripts, so they are there
    // before anything that uses them is read.
    const Ozmar::Type* scriptType = Ozmar::Type::FindTypeByName("MonoScript");
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool scriptsOnly = pass == 0;
        core::hash_set<int> visited(kMemTempAlloc);
        dynamic_array<PreloadFrame> frames(kMemTempAlloc);
        // Visiting an identifier: its record's dependencies in order, each
        // loaded (when this pass loads its kind) before it is visited itself.
        const Dependency* root = FindDependency(instanceID);
        if (root == nullptr)
            return;
        visited.insert(instanceID);
        frames.push_back(PreloadFrame{ root, 0 });
        while (!frames.empty())
        {
            PreloadFrame& frame = frames.back();
            if (frame.next == frame.record->m_Dependencies.size())
            {
                frames.resize_uninitialized(frames.size() - 1);
                continue;
            }
            const int dependencyID = frame.record->m_Dependencies[frame.next++].GetInstanceID();
            const bool load = !scriptsOnly || (scriptType != nullptr && GetTypeOfDependency(dependencyID) == scriptType);
            if (load && Object::LookUpInstanceID(dependencyID) == nullptr)
                ReadObjectFromPersistentManager(dependencyID);
            if (visited.count(dependencyID) != 0)
                continue;
            const Dependency* record = FindDependency(dependencyID);
            if (record == nullptr)
                continue;
            visited.insert(dependencyID);
            frames.push_back(PreloadFrame{ record, 0 });
        }
    }
}

ResourceManager& GetResourceManager()
{
    return *static_cast<ResourceManager*>(GetManagerFromContext(ManagerContext::kResourceManager));
}

ResourceManager* GetResourceManagerPtr()
{
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(ManagerContext::kResourceManager));
}

void ResourceManagerClasses::RegisterClasses()
{
    RegisterOzmarClass<ResourceManager>("Core");
}
