#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/SerializationCaching/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/PathNameUtility.h"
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
    , m_ObjectReadCount(0)
    , m_ActivationQueue(kMemSerialization)
    , m_PreallocatedScriptingObjectCallback(nullptr)
    , m_PreallocatedScriptingObjectUserData(nullptr)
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
    DestroyUnintegratedObjects();
    Lock(kLockManager);
    for (size_t i = 0; i < m_StreamList.size(); ++i)
    {
        ReleaseStream(int(i));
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

// Streams.

namespace
{
    profiling::Marker gLoadFileHeadersMarker(profiling::kLoading, "Loading.LoadFileHeaders", 0);
    profiling::Marker gIsObjectAvailableMarker(profiling::kLoading, "Loading.IsObjectAvailable", 0);

    const uint32_t kStreamCacheBlockSize = 7168;
    const char* const kResourceImageExtensions[ResourceImageGroup::kSlotCount] = { "resG", "res", "resS" };

    // Built-in resources are read with their own option, whichever absolute
    // path they are remapped to.
    bool IsBuiltinResourcesPath(const core::string& path)
    {
        return StrIEquals(path.c_str(), "library/ozmar default resources") || StrIEquals(path.c_str(), "library/ozmar editor resources");
    }

    SerializedFile* NewSerializedFile(const core::string& rootName)
    {
        NewWithLabelConstructor<SerializedFile> memory(kMemSerialization, alignof(SerializedFile), "SerializedFile", rootName.c_str(), __FILE__,
            __LINE__);
        SerializedFile* file = new (memory.GetMemory()) SerializedFile(memory.GetLabel());
        if (memory.HasPushedRoot())
            pop_allocation_root();
        return file;
    }

    void FreeResourceImages(ResourceImageGroup& group)
    {
        for (ResourceImage*& image : group.resourceImages)
            OZMAR_DELETE(image, kMemFile);
    }
}

void PersistentManager::LoadResourceImages(const core::string& absolutePath, ResourceImageGroup& group)
{
    for (int slot = 0; slot < ResourceImageGroup::kSlotCount; ++slot)
    {
        // "resS" data is streamed on its own, never held as an image.
        if (slot >= kResourceImageCount)
            continue;
        const core::string imagePath = AppendPathNameExtension(absolutePath, kResourceImageExtensions[slot]);
        if (!IsFileCreated(imagePath))
            continue;
        ResourceImage* image = OZMAR_NEW(ResourceImage, kMemFile)(imagePath);
        if (!image->IsComplete())
            OZMAR_DELETE(image, kMemFile);
        group.resourceImages[slot] = image;
    }
}

StreamNameSpace& PersistentManager::GetStreamNameSpaceInternal(int serializedFileIndex)
{
    if (m_StreamList[serializedFileIndex].stream != nullptr)
        return m_StreamList[serializedFileIndex];
    PROFILER_AUTO(gLoadFileHeadersMarker);
    const core::string path = PathIDToPathNameInternal(serializedFileIndex);
    if (path.empty())
        return m_StreamList[serializedFileIndex];
    const core::string absolutePath = RemapToAbsolutePath(path);
    if (!IsFileCreated(absolutePath))
        return m_StreamList[serializedFileIndex];

    const TransferInstructionFlags options = IsBuiltinResourcesPath(path) ? kIsBuiltinResourcesFile : kNoTransferInstructionFlags;
    SerializedFile* file = NewSerializedFile(path);
    ResourceImageGroup group;
    LoadResourceImages(absolutePath, group);
    const SerializedFileLoadError error = file->InitializeRead(absolutePath, group, kStreamCacheBlockSize, false, options, 0, 0xFFFFFFFFu);
    FreeResourceImages(group); // those the file did not take over
    m_StreamList[serializedFileIndex].loadError = error;
    if (error != kSerializedFileLoadError_None)
    {
        file->Release();
        return m_StreamList[serializedFileIndex];
    }
    m_StreamList[serializedFileIndex].stream = file;
    PostLoadStreamNameSpaceInternal(serializedFileIndex);
    return m_StreamList[serializedFileIndex];
}

StreamNameSpace* PersistentManager::GetStreamNameSpaceInternal(const core::string& path)
{
    const int serializedFileIndex = InsertPathNameInternal(path, true);
    if (serializedFileIndex == -1)
        return nullptr;
    return &GetStreamNameSpaceInternal(serializedFileIndex);
}

void PersistentManager::PostLoadStreamNameSpaceInternal(int serializedFileIndex)
{
    // Numbering an external path adds a stream: entries are found by index
    // again after every insertion.
    SerializedFile* file = m_StreamList[serializedFileIndex].stream;
    m_StreamList[serializedFileIndex].highestID = std::max(m_StreamList[serializedFileIndex].highestID, file->GetHighestID());
    const bool pushed = push_allocation_root(m_Label, false);
    const SerializedFile::FileIdentifierArray& externals = file->GetExternalRefs();
    for (size_t j = 0; j < externals.size(); ++j)
    {
        const int globalIndex = InsertFileIdentifierInternal(externals[j], kFileIdentifierInsertCreate | kFileIdentifierInsertRemap);
        if (globalIndex == -1)
            continue;
        SetInIndexMap(m_GlobalToLocalMaps[serializedFileIndex], globalIndex, int32_t(j + 1));
        SetInIndexMap(m_LocalToGlobalMaps[serializedFileIndex], int32_t(j + 1), globalIndex);
    }
    SetInIndexMap(m_GlobalToLocalMaps[serializedFileIndex], serializedFileIndex, 0);
    SetInIndexMap(m_LocalToGlobalMaps[serializedFileIndex], 0, serializedFileIndex);
    if (pushed)
        pop_allocation_root();
}

void PersistentManager::ReleaseStream(int serializedFileIndex)
{
    StreamNameSpace& entry = m_StreamList[serializedFileIndex];
    if (entry.stream != nullptr)
        entry.stream->Release();
    entry.stream = nullptr;
    m_GlobalToLocalMaps[serializedFileIndex].clear();
    m_LocalToGlobalMaps[serializedFileIndex].clear();
}

bool PersistentManager::AddExternalReferenceOfWritingFile(int writingIndex, int32_t globalIndex, int32_t& localFileIndex)
{
    SerializedFile* file = m_StreamList[writingIndex].stream;
    if (file == nullptr || !IsValidStreamIndex(globalIndex))
        return false;
    file->AddExternalRef(PathIDToFileIdentifierInternal(globalIndex));
    localFileIndex = int32_t(file->GetExternalRefs().size());
    SetInIndexMap(m_GlobalToLocalMaps[writingIndex], globalIndex, localFileIndex);
    SetInIndexMap(m_LocalToGlobalMaps[writingIndex], localFileIndex, globalIndex);
    return true;
}

SerializedFile* PersistentManager::GetSerializedFile(int serializedFileIndex, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    if (!IsValidStreamIndex(serializedFileIndex))
        return nullptr;
    return GetStreamNameSpaceInternal(serializedFileIndex).stream;
}

SerializedFile* PersistentManager::GetSerializedFile(const core::string& path, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    StreamNameSpace* entry = GetStreamNameSpaceInternal(path);
    return entry != nullptr ? entry->stream : nullptr;
}

SerializedFile* PersistentManager::GetSerializedFileIfObjectAvailable(int serializedFileIndex, int64_t localIdentifierInFile, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    if (!IsValidStreamIndex(serializedFileIndex))
        return nullptr;
    const StreamNameSpace& entry = GetStreamNameSpaceInternal(serializedFileIndex);
    if (entry.stream == nullptr || !entry.stream->IsAvailable(localIdentifierInFile) || entry.IsDestroyed(localIdentifierInFile))
        return nullptr;
    return entry.stream;
}

bool PersistentManager::LoadFileStream(const core::string& path, const core::string& absolutePath, TransferInstructionFlags flags, uint32_t offset,
    uint32_t end)
{
    PROFILER_AUTO(gLoadFileHeadersMarker);
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, true);
    if (serializedFileIndex == -1)
        return false;
    if (m_StreamList[serializedFileIndex].stream != nullptr)
    {
        DebugStringToFile("Trying to load a stream which is already loaded.", __FILE__, __LINE__, -1, kError);
        return false;
    }
    if (!IsFileCreated(absolutePath))
        return false;
    SerializedFile* file = NewSerializedFile(absolutePath);
    ResourceImageGroup group;
    const SerializedFileLoadError error = file->InitializeRead(absolutePath, group, kStreamCacheBlockSize, false, flags, offset, end);
    m_StreamList[serializedFileIndex].loadError = error;
    if (error != kSerializedFileLoadError_None)
    {
        file->Release();
        return false;
    }
    file->SetKeepLoaded(true);
    m_StreamList[serializedFileIndex].stream = file;
    PostLoadStreamNameSpaceInternal(serializedFileIndex);
    Mutex::AutoLock memoryLock(m_InMemoryStreamMutex);
    m_InMemoryStreamPaths.insert(path);
    return true;
}

bool PersistentManager::IsStreamLoaded(const core::string& path)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, false);
    return serializedFileIndex != -1 && m_StreamList[serializedFileIndex].stream != nullptr;
}

bool PersistentManager::HasMemoryOrCachedSerializedFile(const core::string& path)
{
    Mutex::AutoLock memoryLock(m_InMemoryStreamMutex);
    return m_InMemoryStreamPaths.count(path) != 0;
}

void PersistentManager::UnloadStream(const core::string& path, bool cleanupDestroyedObjects)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, false);
    if (serializedFileIndex == -1 || m_StreamList[serializedFileIndex].stream == nullptr)
        return;
    ReleaseStream(serializedFileIndex);
    if (cleanupDestroyedObjects)
        DeleteDestroyedObjects(m_StreamList[serializedFileIndex]);
    Mutex::AutoLock memoryLock(m_InMemoryStreamMutex);
    m_InMemoryStreamPaths.erase(path);
}

void PersistentManager::UnloadStreams()
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    for (size_t i = 0; i < m_StreamList.size(); ++i)
    {
        if (m_StreamList[i].stream != nullptr)
            ReleaseStream(int(i));
    }
}

void PersistentManager::UnloadNonDirtyStreams()
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    int released = 0;
    int kept = 0;
    for (size_t i = 0; i < m_StreamList.size(); ++i)
    {
        StreamNameSpace& entry = m_StreamList[i];
        if (entry.stream == nullptr)
            continue;
        const bool dirty = entry.destroyedObjects != nullptr && !entry.destroyedObjects->empty();
        if (entry.stream->IsKeepLoaded() || dirty)
        {
            ++kept;
            continue;
        }
        ReleaseStream(int(i));
        DeleteDestroyedObjects(entry);
        ++released;
    }
    printf_console("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", released, kept);
}

void PersistentManager::GetAllFileIDs(const core::string& path, dynamic_array<int64_t>& identifiers)
{
    GetFileIDsAndTypes(path, identifiers, nullptr);
}

void PersistentManager::GetAllFileIDsAndTypesFromPath(const core::string& path, dynamic_array<int64_t>& identifiers,
    dynamic_array<const Ozmar::Type*>& types)
{
    GetFileIDsAndTypes(path, identifiers, &types);
}

void PersistentManager::GetFileIDsAndTypes(const core::string& path, dynamic_array<int64_t>& identifiers, dynamic_array<const Ozmar::Type*>* types)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const StreamNameSpace* entry = GetStreamNameSpaceInternal(path);
    if (entry == nullptr || entry->stream == nullptr)
        return;
    dynamic_array<int64_t> all(kMemTempAlloc);
    entry->stream->GetAllFileIDs(all);
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (entry->IsDestroyed(all[i]))
            continue;
        identifiers.push_back(all[i]);
        if (types != nullptr)
            types->push_back(entry->stream->GetType(all[i]));
    }
}

const Ozmar::Type* PersistentManager::GetTypeFromPathAndFileID(const core::string& path, int64_t localIdentifierInFile)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    const StreamNameSpace* entry = GetStreamNameSpaceInternal(path);
    if (entry == nullptr || entry->stream == nullptr)
        return nullptr;
    return entry->stream->GetTypeIfExists(localIdentifierInFile);
}

const Ozmar::Type* PersistentManager::GetSerializedTypeAndIdentifier(int instanceID, SerializedObjectIdentifier& identifier, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier) || !IsValidStreamIndex(identifier.serializedFileIndex))
        return nullptr;
    SerializedFile* file = GetStreamNameSpaceInternal(identifier.serializedFileIndex).stream;
    return file != nullptr ? file->GetTypeIfExists(identifier.localIdentifierInFile) : nullptr;
}

const Ozmar::Type* PersistentManager::GetSerializedType(int instanceID)
{
    SerializedObjectIdentifier identifier;
    return GetSerializedTypeAndIdentifier(instanceID, identifier, kLockNone);
}

void PersistentManager::GetSerializedTypesAndIdentifiers(const dynamic_array<int>& instanceIDs, dynamic_array<const Ozmar::Type*>& types,
    dynamic_array<SerializedObjectIdentifier>* identifiers)
{
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held, kLockManager);
    for (size_t i = 0; i < instanceIDs.size(); ++i)
    {
        SerializedObjectIdentifier identifier;
        types.push_back(GetSerializedTypeAndIdentifier(instanceIDs[i], identifier, held));
        if (identifiers != nullptr)
            identifiers->push_back(identifier);
    }
}

void PersistentManager::GetSerializedTypes(const dynamic_array<int>& instanceIDs, dynamic_array<const Ozmar::Type*>& types)
{
    GetSerializedTypesAndIdentifiers(instanceIDs, types, nullptr);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    profiler_begin_instance_id(&gIsObjectAvailableMarker, instanceID);
    bool available = false;
    {
        LockFlags held = kLockNone;
        PersistentManagerAutoLock lock(*this, &held, kLockManager);
        SerializedObjectIdentifier identifier;
        if (m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        {
            SerializedFile* file = GetSerializedFileIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile, held);
            const Ozmar::Type* type = file != nullptr ? file->GetTypeIfExists(identifier.localIdentifierInFile) : nullptr;
            available = type != nullptr && !type->IsAbstract();
        }
    }
    profiler_end(&gIsObjectAvailableMarker);
    return available;
}
