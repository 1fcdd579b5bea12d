#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <algorithm>

namespace
{
    profiling::Marker gLockPersistentManagerMarker(profiling::kLoading, "Loading.LockPersistentManager", 0);
    profiling::Marker gIDRemappingMarker(profiling::kLoading, "Loading.IDRemapping", 0);
    profiling::Marker gMakeObjectUnpersistentMarker(profiling::kLoading, "Loading.MakeObjectUnpersistent", 0);

    PersistentManager* gPersistentManager = nullptr;

    // Takes the mutex without blocking when it can, so that an uncontended
    // take never reaches the profiler.
    void LockProfiled(Mutex& mutex, const profiling::Marker* marker)
    {
        if (mutex.TryLock())
            return;
        profiler_begin(marker);
        mutex.Lock();
        profiler_end(marker);
    }

    bool PathRemapLess(const std::pair<core::string, core::string>& remap, const core::string& path)
    {
        return StrICmp(remap.first.c_str(), path.c_str()) < 0;
    }

    template<class T>
    T* NewRooted(const MemLabelId& label, const char* areaName, const char* objectName)
    {
        NewWithLabelConstructor<T> memory(label, alignof(T), areaName, objectName, __FILE__, __LINE__);
        T* object = new (memory.GetMemory()) T(memory.GetLabel());
        if (memory.HasPushedRoot())
            pop_allocation_root();
        return object;
    }

    void DeleteDestroyedObjects(StreamNameSpace& entry)
    {
        if (entry.destroyedObjects == nullptr)
            return;
        const MemLabelId label = entry.destroyedObjects->get_memory_label();
        delete_internal(entry.destroyedObjects, label);
        entry.destroyedObjects = nullptr;
    }
}

bool StreamNameSpace::IsDestroyed(int64_t localIdentifierInFile) const
{
    return destroyedObjects != nullptr
        && std::find(destroyedObjects->begin(), destroyedObjects->end(), localIdentifierInFile) != destroyedObjects->end();
}

PersistentManager::PersistentManager(MemLabelId label)
    : m_IDRemapper(nullptr)
    , m_Label(label)
    , m_ManagerMutexLockCount(0)
{
    m_CurrentNameSpaces[kNameSpaceRead] = -1;
    m_CurrentNameSpaces[kNameSpaceWrite] = -1;
    NewWithLabelConstructor<Remapper> memory(kMemSerialization, alignof(Remapper), "PersistentManager.Remapper", "Remapper", __FILE__, __LINE__);
    m_IDRemapper = new (memory.GetMemory()) Remapper(memory.GetLabel());
    m_RemapperLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

PersistentManager::~PersistentManager()
{
    Lock(kLockManager);
    for (size_t i = 0; i < m_StreamList.size(); ++i)
    {
        ReleaseStream(m_StreamList[i]);
        DeleteDestroyedObjects(m_StreamList[i]);
    }
    delete_internal(m_IDRemapper, m_RemapperLabel);
    m_IDRemapper = nullptr;
    Unlock(kLockManager);
}

void PersistentManager::Lock(LockFlags flags, const profiling::Marker* marker)
{
    if (marker == nullptr)
        marker = &gLockPersistentManagerMarker;
    if ((flags & kLockManager) != 0)
    {
        LockProfiled(m_ManagerMutex, marker);
        m_ManagerMutexLockCount.fetch_add(1, std::memory_order_relaxed);
    }
    if ((flags & kLockIntegration) != 0)
        LockProfiled(m_IntegrationMutex, marker);
}

void PersistentManager::Unlock(LockFlags flags)
{
    if ((flags & kLockIntegration) != 0)
        m_IntegrationMutex.Unlock();
    if ((flags & kLockManager) != 0)
        m_ManagerMutex.Unlock();
}

bool PersistentManager::TryLockIntegrationMutex()
{
    return m_IntegrationMutex.TryLock();
}

void PersistentManagerAutoLock::Lock(PersistentManager::LockFlags flags, const profiling::Marker* marker)
{
    const PersistentManager::LockFlags callerHeld = m_CallerFlags != nullptr ? *m_CallerFlags : PersistentManager::kLockNone;
    const PersistentManager::LockFlags take = flags & ~m_Held & ~callerHeld;
    if (take == PersistentManager::kLockNone)
        return;
    m_Manager.Lock(take, marker);
    m_Held = m_Held | take;
    if (m_CallerFlags != nullptr)
        *m_CallerFlags = *m_CallerFlags | take;
}

void PersistentManagerAutoLock::Unlock(PersistentManager::LockFlags flags)
{
    const PersistentManager::LockFlags release = flags & m_Held;
    if (release == PersistentManager::kLockNone)
        return;
    m_Manager.Unlock(release);
    m_Held = m_Held & ~release;
    if (m_CallerFlags != nullptr)
        *m_CallerFlags = *m_CallerFlags & ~release;
}

void PersistentManager::AddStream()
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const bool pushed = push_allocation_root(m_Label, false);
    m_StreamList.push_back(StreamNameSpace());
    m_GlobalToLocalMaps.push_back(IndexMap());
    m_LocalToGlobalMaps.push_back(IndexMap());
    if (pushed)
        pop_allocation_root();
}

bool PersistentManager::FindInIndexMap(const IndexMap& map, int32_t from, int32_t& to)
{
    const IndexMap::const_iterator found =
        std::lower_bound(map.begin(), map.end(), from, [](const std::pair<int32_t, int32_t>& entry, int32_t key) { return entry.first < key; });
    if (found == map.end() || found->first != from)
        return false;
    to = found->second;
    return true;
}

void PersistentManager::SetInIndexMap(IndexMap& map, int32_t from, int32_t to)
{
    const IndexMap::iterator found =
        std::lower_bound(map.begin(), map.end(), from, [](const std::pair<int32_t, int32_t>& entry, int32_t key) { return entry.first < key; });
    if (found != map.end() && found->first == from)
        found->second = to;
    else
        map.insert(found, std::make_pair(from, to));
}

std::vector<PersistentManager::PathRemap>::iterator PersistentManager::FindPathRemap(const core::string& path)
{
    const std::vector<PathRemap>::iterator found = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, &PathRemapLess);
    if (found != m_PathRemaps.end() && StrICmp(found->first.c_str(), path.c_str()) == 0)
        return found;
    return m_PathRemaps.end();
}

void PersistentManager::SetPathRemap(const core::string& path, const core::string& absolutePath)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const std::vector<PathRemap>::iterator existing = FindPathRemap(path);
    if (absolutePath.empty())
    {
        if (existing != m_PathRemaps.end())
            m_PathRemaps.erase(existing);
        return;
    }
    if (existing != m_PathRemaps.end())
        return;
    const std::vector<PathRemap>::iterator position = std::lower_bound(m_PathRemaps.begin(), m_PathRemaps.end(), path, &PathRemapLess);
    m_PathRemaps.insert(position, PathRemap(path, absolutePath));
}

core::string PersistentManager::RemapToAbsolutePath(const core::string& path)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const std::vector<PathRemap>::iterator existing = FindPathRemap(path);
    if (existing != m_PathRemaps.end())
        return existing->second;
    return PathToAbsolutePath(path);
}

void PersistentManager::SetActiveNameSpace(int serializedFileIndex, ActiveNameSpaceType type)
{
    m_CurrentNameSpaces[type] = serializedFileIndex;
}

void PersistentManager::ClearActiveNameSpace(ActiveNameSpaceType type)
{
    m_CurrentNameSpaces[type] = -1;
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceID(int nameSpaceIndex, const LocalSerializedObjectIdentifier& local, int& instanceID,
    LockFlags lockFlags)
{
    PROFILER_AUTO(gIDRemappingMarker);
    if (local.localIdentifierInFile == 0)
    {
        instanceID = 0;
        return;
    }
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    int serializedFileIndex = nameSpaceIndex == -1 ? m_CurrentNameSpaces[kNameSpaceRead] : nameSpaceIndex;
    if (!IsValidStreamIndex(serializedFileIndex))
    {
        instanceID = 0;
        return;
    }
    if (local.localSerializedFileIndex != 0)
    {
        int32_t global = -1;
        if (!FindInIndexMap(m_LocalToGlobalMaps[serializedFileIndex], local.localSerializedFileIndex, global))
        {
            instanceID = 0;
            return;
        }
        serializedFileIndex = global;
    }
    instanceID = m_IDRemapper->GetOrGenerateInstanceID(SerializedObjectIdentifier(serializedFileIndex, local.localIdentifierInFile));
}

void PersistentManager::LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int& instanceID, int lockFlags)
{
    LocalSerializedObjectIdentifierToInstanceID(-1, local, instanceID, LockFlags(lockFlags));
}

void PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& local)
{
    profiler_begin_instance_id(&gIDRemappingMarker, instanceID);
    local = LocalSerializedObjectIdentifier();
    if (instanceID != 0)
    {
        PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
        SerializedObjectIdentifier identifier;
        if (m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
            local = GlobalToLocalSerializedFileIndex(identifier);
    }
    profiler_end(&gIDRemappingMarker);
}

LocalSerializedObjectIdentifier PersistentManager::GlobalToLocalSerializedFileIndex(const SerializedObjectIdentifier& identifier)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    LocalSerializedObjectIdentifier local;
    const int writing = m_CurrentNameSpaces[kNameSpaceWrite];
    if (!IsValidStreamIndex(writing))
        return local;
    int32_t localFileIndex = 0;
    if (!FindInIndexMap(m_GlobalToLocalMaps[writing], identifier.serializedFileIndex, localFileIndex)
        && !AddExternalReferenceOfWritingFile(writing, identifier.serializedFileIndex, localFileIndex))
        return local;
    local.localSerializedFileIndex = localFileIndex;
    local.localIdentifierInFile = identifier.localIdentifierInFile;
    return local;
}

int PersistentManager::GetInstanceIDFromPathAndFileID(const core::string& path, int64_t localIdentifierInFile)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, true);
    if (serializedFileIndex == -1)
        return 0;
    return m_IDRemapper->GetOrGenerateInstanceID(SerializedObjectIdentifier(serializedFileIndex, localIdentifierInFile));
}

core::string PersistentManager::GetPathName(int instanceID)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    SerializedObjectIdentifier identifier;
    if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return core::string();
    return PathIDToPathNameInternal(identifier.serializedFileIndex);
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const core::string& path, core::flat_set<int>& instanceIDs)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, false);
    if (serializedFileIndex != -1)
        m_IDRemapper->GetAllLoadedObjectsForSerializedFileIndex(serializedFileIndex, instanceIDs);
}

bool PersistentManager::RemoveObjectsFromPath(const core::string& path)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, false);
    if (serializedFileIndex == -1)
        return false;
    std::vector<int> removed;
    m_IDRemapper->RemoveCompleteSerializedFileIndex(serializedFileIndex, removed);
    return true;
}

void PersistentManager::DestroyFromFile(int instanceID)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    SerializedObjectIdentifier identifier;
    if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || !IsValidStreamIndex(identifier.serializedFileIndex))
        return;
    StreamNameSpace& entry = GetStreamNameSpaceInternal(identifier.serializedFileIndex);
    if (entry.stream == nullptr)
        return;
    if (entry.destroyedObjects == nullptr)
        entry.destroyedObjects = NewRooted<dynamic_array<int64_t> >(kMemSerialization, "SerializedFile", "DestroyedObjects");
    entry.destroyedObjects->push_back(identifier.localIdentifierInFile);
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, UnpersistMode mode)
{
    profiler_begin_instance_id(&gMakeObjectUnpersistentMarker, instanceID);
    {
        PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
        Object* object;
        {
            ObjectCreationLockScope creation;
            object = Object::LookUpInstanceID(instanceID);
        }
        if (object == nullptr || object->IsPersistent())
        {
            if (mode == kUnpersistDestroyInFile)
                DestroyFromFile(instanceID);
            m_IDRemapper->Remove(instanceID);
            if (object != nullptr)
                object->SetIsPersistent(false);
        }
    }
    profiler_end(&gMakeObjectUnpersistentMarker);
}

Object* PersistentManager::ReadObject(int, AwakeFromLoadMode)
{
    return nullptr;
}

Object* PersistentManager::PreallocateObjectThreaded(int instanceID, int)
{
    ObjectCreationLockScope creation;
    return Object::LookUpInstanceID(instanceID);
}

Object* PersistentManager::GetPartiallyLoadedObject(int)
{
    return nullptr;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

PersistentManager& GetPersistentManager()
{
    return *gPersistentManager;
}

void SetPersistentManager(PersistentManager* manager)
{
    gPersistentManager = manager;
    SetIPersistentManager(manager);
}

void CleanupPersistentManager()
{
    if (gPersistentManager == nullptr)
        return;
    if (GetIPersistentManager() == gPersistentManager)
        SetIPersistentManager(nullptr);
    PersistentManager* manager = gPersistentManager;
    gPersistentManager = nullptr;
    const MemLabelId label = manager->GetMemoryLabel();
    delete_internal(manager, label);
}

// Streams. Opening files comes with the serialized file reader; until then
// no stream opens and every query behaves as for a file without objects.
StreamNameSpace& PersistentManager::GetStreamNameSpaceInternal(int serializedFileIndex)
{
    return m_StreamList[serializedFileIndex];
}

void PersistentManager::ReleaseStream(StreamNameSpace& entry)
{
    entry.stream = nullptr;
}

bool PersistentManager::AddExternalReferenceOfWritingFile(int, int32_t, int32_t&)
{
    return false;
}

bool PersistentManager::IsObjectAvailable(int)
{
    return false;
}
