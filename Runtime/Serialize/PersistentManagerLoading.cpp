// The loading half of the persistent manager: from an instance identifier to
// a live object, through the activation queue.

#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/BuiltinCategories.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/SerializationCaching/FileCacherRead.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"

#include <algorithm>

namespace
{
    profiling::Marker gStalledMarker(profiling::kLoading, "Loading.LoadFromActivationQueue stalled [wait for loading operation to finish]", 0);
    profiling::Marker gFindInActivationQueueMarker(profiling::kLoading, "Loading.FindInThreadedActivationQueue", 0);
    profiling::Marker gReadObjectMarker(profiling::kLoading, "Loading.ReadObject", 0);
    profiling::Marker gReadObjectThreadedMarker(profiling::kLoading, "Loading.ReadObjectThreaded", 0);
    profiling::Marker gAwakeFromLoadThreadedMarker(profiling::kLoading, "AwakeFromLoad Threaded", 0);
    profiling::Marker gLoadRemainingPreallocatedMarker(profiling::kLoading, "Loading.LoadRemainingPreallocatedObjects", 0);
    profiling::Marker gIntegrateAllThreadedObjectsMarker(profiling::kLoading, "IntegrateAllThreadedObjects", 0);
    profiling::Marker gLoadFileThreadedMarker(profiling::kLoading, "LoadFileThreaded", 0);
    profiling::Marker gLoadFileCompletelyMarker(profiling::kLoading, "Loading.LoadFileCompletely", 0);
    profiling::Marker gLoadObjectsThreadedMarker(profiling::kLoading, "LoadObjectsThreaded", 0);

    const size_t kWholeFileCacheBlockSize = 1048576;

    void LogLoadingError(const core::string& message)
    {
        DebugStringToFile(message, __FILE__, __LINE__, -1, kError);
    }

    void RunThreadedAwake(Object& object)
    {
        profiler_begin_object(&gAwakeFromLoadThreadedMarker, &object);
        object.AwakeFromLoadThreaded();
        profiler_end(&gAwakeFromLoadThreadedMarker);
    }

    // Gives a whole-file load a large read-ahead cache and puts the file's
    // own reader back afterwards.
    class ScopedWholeFileCache
    {
    public:
        explicit ScopedWholeFileCache(SerializedFile& file)
            : m_File(file)
            , m_Own(file.GetCacheReader())
            , m_Cacher(nullptr)
        {
            if (m_Own == nullptr)
                return;
            m_Cacher = OZMAR_NEW(FileCacherRead, kMemTempAlloc)(kMemTempAlloc, m_Own->GetPathName(), kWholeFileCacheBlockSize, true);
            m_File.SetCacheReader(m_Cacher);
        }
        ~ScopedWholeFileCache()
        {
            if (m_Cacher == nullptr)
                return;
            m_File.SetCacheReader(m_Own);
            OZMAR_DELETE(m_Cacher, kMemTempAlloc);
        }

        ScopedWholeFileCache(const ScopedWholeFileCache&) = delete;
        ScopedWholeFileCache& operator=(const ScopedWholeFileCache&) = delete;

    private:
        SerializedFile& m_File;
        CacheReaderBase* m_Own;
        FileCacherRead* m_Cacher;
    };
}

void LoadProgress::AddCallback(Callback* function, void* userData)
{
    const CallbackData data = { function, userData };
    callbacks.push_back(data);
}

void LoadProgress::IncrementItemsDone()
{
    itemsDone = std::min(itemsDone + 1.0f, itemCount);
    if (progressOut != nullptr)
        *progressOut = itemCount == 0.0f ? 1.0f : itemsDone * progressScale / itemCount;
}

void LoadProgress::InvokeCallbacks(Object& object) const
{
    for (size_t i = 0; i < callbacks.size(); ++i)
        callbacks[i].function(object, callbacks[i].userData);
}

ThreadedAwakeData* PersistentManager::FindInActivationQueue(int instanceID)
{
    const core::hash_map<int32_t, ThreadedAwakeData>::iterator found = m_ActivationQueue.find(instanceID);
    return found != m_ActivationQueue.end() ? &found->second : nullptr;
}

size_t PersistentManager::GetActivationQueueCount()
{
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held);
    lock.Lock(kLockIntegration, &gStalledMarker);
    return m_ActivationQueue.size();
}

void PersistentManager::SetPreallocatedScriptingObjectCallback(PreallocatedScriptingObjectCallback* callback, void* userData)
{
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager);
    m_PreallocatedScriptingObjectCallback = callback;
    m_PreallocatedScriptingObjectUserData = userData;
}

void PersistentManager::DestroyUnintegratedObjects()
{
    // Objects nobody integrated were never registered: they go with the manager.
    PersistentManagerAutoLock lock(*this, nullptr, kLockManager | kLockIntegration);
    for (core::hash_map<int32_t, ThreadedAwakeData>::iterator it = m_ActivationQueue.begin(); it != m_ActivationQueue.end(); ++it)
        UnloadObject(it->second.object);
    m_ActivationQueue.clear_dealloc();
}

// Single objects.

Object* PersistentManager::ReadObject(int instanceID, AwakeFromLoadMode)
{
    profiler_begin_instance_id(&gReadObjectMarker, instanceID);
    Object* result = nullptr;
    LockFlags held = kLockNone;
    {
        PersistentManagerAutoLock lock(*this, &held);
        lock.Lock(kLockIntegration, &gStalledMarker);
        ThreadedAwakeData* entry = FindInActivationQueue(instanceID);
        if (entry != nullptr && entry->threadedAwakeDone)
        {
            result = entry->object;
            m_ActivationQueue.erase(instanceID);
            Object::RegisterInstanceID(result);
        }
    }
    if (result != nullptr)
    {
        AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(*result, kDidLoadFromDisk);
    }
    else
    {
        PersistentManagerAutoLock lock(*this, &held, kLockManager);
        if (m_CurrentNameSpaces[kNameSpaceRead] != -1)
        {
            LogLoadingError("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes may "
                            "not load objects either. See stacktrace.)");
        }
        else
        {
            result = ReadObjectThreaded(instanceID, held);
            if (result != nullptr)
                LoadAndIntegrateAllPreallocatedObjects(held);
        }
    }
    profiler_end(&gReadObjectMarker);
    return result;
}

Object* PersistentManager::ReadObjectThreaded(int instanceID, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    ThreadedAwakeData* entry = FindInActivationQueue(instanceID);
    if (entry != nullptr && entry->readRequested)
        return entry->object;
    lock.Unlock(kLockIntegration);

    lock.Lock(kLockManager, &gStalledMarker);
    SerializedObjectIdentifier identifier;
    if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    return ReadAndActivateObjectThreaded(instanceID, identifier, nullptr, true, lockFlags);
}

void PersistentManager::ReadObjectInNameSpace(SerializedFile& file, const SerializedObjectIdentifier& identifier, bool isPersistent, Object& object,
    const TypeTree** readTypeTree, bool* usedSafeRead)
{
    SetActiveNameSpace(identifier.serializedFileIndex, kNameSpaceRead);
    file.ReadObject(identifier.localIdentifierInFile, kObjectCreationFromLoadingThread, isPersistent, readTypeTree, usedSafeRead, object);
    ClearActiveNameSpace(kNameSpaceRead);
    m_ObjectReadCount.fetch_add(1, std::memory_order_relaxed);
}

Object* PersistentManager::ReadAndActivateObjectThreaded(int instanceID, const SerializedObjectIdentifier& identifier, SerializedFile* file,
    bool isPersistent, LockFlags lockFlags)
{
    profiler_begin_instance_id(&gReadObjectThreadedMarker, instanceID);
    Object* result = nullptr;
    {
        PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
        if (file == nullptr)
            file = GetSerializedFileIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile, lockFlags);
        ThreadedAwakeData* entry = file != nullptr ? CreateThreadActivationQueueEntry(*file, identifier, instanceID, true, lockFlags) : nullptr;
        // The entry may move once other objects are queued: keep the object.
        Object* object = entry != nullptr ? entry->object : nullptr;
        if (object != nullptr)
        {
            const TypeTree* readTypeTree = nullptr;
            bool usedSafeRead = false;
            ReadObjectInNameSpace(*file, identifier, isPersistent, *object, &readTypeTree, &usedSafeRead);
            PostReadActivationQueue(instanceID, readTypeTree, usedSafeRead, lockFlags);
            result = object;
        }
    }
    profiler_end(&gReadObjectThreadedMarker);
    return result;
}

ThreadedAwakeData* PersistentManager::CreateThreadActivationQueueEntry(SerializedFile& file, const SerializedObjectIdentifier& identifier, int instanceID,
    bool readRequested, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    if (ThreadedAwakeData* entry = FindInActivationQueue(instanceID))
    {
        if (readRequested)
            entry->readRequested = true;
        return entry;
    }
    Object* object = ProduceObject(file, identifier, instanceID, kObjectCreationFromLoadingThread, lockFlags);
    if (object == nullptr)
        return nullptr;
    ThreadedAwakeData& entry = m_ActivationQueue[instanceID];
    entry = ThreadedAwakeData{ instanceID, nullptr, object, false, false, readRequested };
    return &entry;
}

Object* PersistentManager::ProduceObject(SerializedFile& file, const SerializedObjectIdentifier& identifier, int instanceID, ObjectCreationMode mode,
    LockFlags lockFlags)
{
    const Ozmar::Type* type = nullptr;
    LocalSerializedObjectIdentifier script;
    MemLabelId label = kMemBaseObject;
    if (!file.GetProduceData(identifier.localIdentifierInFile, type, script, label))
        return nullptr;
    Object* object = Object::Produce(TypeOf<Object>(), type, instanceID, label, mode);
    if (object == nullptr)
    {
        if (type != nullptr)
            LogLoadingError(FormatString("Could not produce class with ID %d.", type->GetPersistentTypeID()));
        else
            LogLoadingError("Could not produce class with NULL type.");
        return nullptr;
    }
    if (script.localIdentifierInFile != 0)
    {
        // A script host: its script is numbered now, so that it loads with
        // the host. Rebuilding the managed instance comes with the script
        // components.
        const ManagedObjectHostAttribute* host = type->FindAttribute<ManagedObjectHostAttribute>();
        if (host != nullptr && host->GetHostFunction() != nullptr)
        {
            int scriptInstanceID = 0;
            LocalSerializedObjectIdentifierToInstanceID(identifier.serializedFileIndex, script, scriptInstanceID, lockFlags);
        }
        return object;
    }
    if (m_PreallocatedScriptingObjectCallback != nullptr)
    {
        ScriptingObjectPtr managed = m_PreallocatedScriptingObjectCallback(m_PreallocatedScriptingObjectUserData, instanceID, type, object);
        if (managed != nullptr)
            object->SetCachedScriptingObject(managed);
    }
    return object;
}

void PersistentManager::PostReadActivationQueue(int instanceID, const TypeTree* readTypeTree, bool usedSafeRead, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    ThreadedAwakeData* entry = FindInActivationQueue(instanceID);
    if (entry == nullptr)
        return;
    RunThreadedAwake(*entry->object);
    // The awake may have queued further objects: find the entry again.
    entry = FindInActivationQueue(instanceID);
    if (entry == nullptr)
        return;
    entry->readTypeTree = readTypeTree;
    entry->usedSafeRead = usedSafeRead;
    entry->threadedAwakeDone = true;
}

Object* PersistentManager::PreallocateObjectThreaded(int instanceID, int lockFlags)
{
    LockFlags held = LockFlags(lockFlags);
    PersistentManagerAutoLock lock(*this, &held);
    lock.Lock(kLockManager | kLockIntegration, &gStalledMarker);
    {
        ObjectCreationLockScope creation;
        if (Object* live = Object::LookUpInstanceID(instanceID))
            return live;
    }
    if (ThreadedAwakeData* entry = FindInActivationQueue(instanceID))
        return entry->object;
    SerializedObjectIdentifier identifier;
    if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetSerializedFileIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile, held);
    if (file == nullptr)
        return nullptr;
    ThreadedAwakeData* entry = CreateThreadActivationQueueEntry(*file, identifier, instanceID, false, held);
    return entry != nullptr ? entry->object : nullptr;
}

Object* PersistentManager::GetFromActivationQueue(int instanceID, LockFlags lockFlags)
{
    profiler_begin_instance_id(&gFindInActivationQueueMarker, instanceID);
    Object* object = nullptr;
    {
        PersistentManagerAutoLock lock(*this, &lockFlags);
        lock.Lock(kLockIntegration, &gStalledMarker);
        if (ThreadedAwakeData* entry = FindInActivationQueue(instanceID))
            object = entry->object;
    }
    profiler_end(&gFindInActivationQueueMarker);
    return object;
}

Object* PersistentManager::GetPartiallyLoadedObject(int instanceID)
{
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held);
    lock.Lock(kLockIntegration, &gStalledMarker);
    ThreadedAwakeData* entry = FindInActivationQueue(instanceID);
    return entry != nullptr && entry->threadedAwakeDone ? entry->object : nullptr;
}

void PersistentManager::CheckInstanceIDsLoaded(int* instanceIDs, int count, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0 && FindInActivationQueue(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
    ObjectCreationLockScope creation;
    Object::CheckInstanceIDsLoaded(instanceIDs, count);
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    profiler_begin_object(&gReadObjectMarker, object);
    bool reloaded = false;
    {
        LockFlags held = kLockNone;
        PersistentManagerAutoLock lock(*this, &held, kLockManager);
        SerializedObjectIdentifier identifier;
        SerializedFile* file = nullptr;
        if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(object->GetInstanceID(), identifier))
        {
            DebugStringToFile("Trying to reload asset from disk that is not stored on disk", __FILE__, __LINE__, -1, kError, object->GetInstanceID());
        }
        else if ((file = GetSerializedFileIfObjectAvailable(identifier.serializedFileIndex, identifier.localIdentifierInFile, held)) == nullptr)
        {
            DebugStringToFile("Trying to reload asset but can't find object on disk", __FILE__, __LINE__, -1, kError, object->GetInstanceID());
        }
        else
        {
            SetActiveNameSpace(identifier.serializedFileIndex, kNameSpaceRead);
            file->ReadObject(identifier.localIdentifierInFile, kObjectCreationFromLoadingThread, true, nullptr, nullptr, *object);
            m_ObjectReadCount.fetch_add(1, std::memory_order_relaxed);
            RunThreadedAwake(*object);
            ClearActiveNameSpace(kNameSpaceRead);
            AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(*object, kDidLoadFromDisk);
            LoadAndIntegrateAllPreallocatedObjects(held);
            reloaded = true;
        }
    }
    profiler_end(&gReadObjectMarker);
    return reloaded;
}

// Batches.

void PersistentManager::PrepareLoadObjects(const int* instanceIDs, int count, bool sort, dynamic_array<ObjectLoadData>& items)
{
    items.reserve(items.size() + size_t(count));
    for (int i = 0; i < count; ++i)
    {
        ObjectLoadData item;
        item.instanceID = instanceIDs[i];
        if (!m_IDRemapper->InstanceIDToSerializedObjectIdentifier(instanceIDs[i], item.identifier))
            item.instanceID = 0;
        items.push_back(item);
    }
    if (sort)
        std::sort(items.begin(), items.end());
}

int PersistentManager::LoadFileCompletelyThreaded(const core::string& path, const int64_t* fileIDs, int* instanceIDs, int count, LoadFlags loadFlags,
    LoadProgress& progress, LockFlags lockFlags)
{
    PROFILER_AUTO(gLoadFileThreadedMarker);
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    const int serializedFileIndex = InsertPathNameInternal(path, true);
    SerializedFile* file = serializedFileIndex != -1 ? GetSerializedFile(serializedFileIndex, lockFlags) : nullptr;
    if (file == nullptr)
        return 1;

    dynamic_array<int64_t> allFileIDs(kMemTempAlloc);
    dynamic_array<int> ownInstanceIDs(kMemTempAlloc);
    if (count == -1)
    {
        GetAllFileIDs(path, allFileIDs);
        count = int(allFileIDs.size());
        progress.itemCount += float(count);
        fileIDs = allFileIDs.data();
        instanceIDs = nullptr;
    }
    if (count < 0)
        return 1;
    if (instanceIDs == nullptr)
    {
        ownInstanceIDs.resize_initialized(size_t(count), 0);
        instanceIDs = ownInstanceIDs.data();
    }

    const bool freshIDs = (loadFlags & kLoadWithFreshIDs) != 0;
    if (freshIDs)
    {
        // The range maps local identifier n to first + 2n: identifiers of 0
        // or below would land on other objects' identifiers.
        int64_t largest = 0;
        for (int i = 0; i < count; ++i)
        {
            if (fileIDs[i] <= 0)
            {
                LogLoadingError(FormatString("Could not load '%s' with fresh instance identifiers: the file holds the local identifier %lld.", path.c_str(),
                    static_cast<long long>(fileIDs[i])));
                return 1;
            }
            largest = std::max(largest, fileIDs[i]);
        }
        int first = 0;
        int last = 0;
        if (!m_IDRemapper->PreallocateIDs(largest, serializedFileIndex, first, last))
        {
            LogLoadingError(FormatString("Could not load '%s' with fresh instance identifiers: no identifier range holds its local identifiers up to %lld.",
                path.c_str(), static_cast<long long>(largest)));
            return 1;
        }
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = int(first + 2 * fileIDs[i]);
    }
    else
    {
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = m_IDRemapper->GetOrGenerateInstanceID(SerializedObjectIdentifier(serializedFileIndex, fileIDs[i]));
        CheckInstanceIDsLoaded(instanceIDs, count, lockFlags);
    }

    {
        ScopedWholeFileCache cache(*file);
        for (int i = 0; i < count; ++i)
        {
            progress.IncrementItemsDone();
            if (instanceIDs[i] == 0)
                continue;
            const SerializedObjectIdentifier identifier(serializedFileIndex, fileIDs[i]);
            if (Object* object = ReadAndActivateObjectThreaded(instanceIDs[i], identifier, file, !freshIDs, lockFlags))
                progress.InvokeCallbacks(*object);
        }
        LoadRemainingPreallocatedObjects(lockFlags);
    }
    if (freshIDs)
        m_IDRemapper->ClearPreallocateIDs();
    return 0;
}

int PersistentManager::LoadFileCompletely(const core::string& path)
{
    PROFILER_AUTO(gLoadFileCompletelyMarker);
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held, kLockManager);
    LoadProgress progress;
    const int result = LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, kLoadFlagNone, progress, held);
    IntegrateAllThreadedObjects();
    return result;
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress, bool sortByFile, LockFlags lockFlags)
{
    if (count <= 0)
        return;
    PROFILER_AUTO(gLoadObjectsThreadedMarker);
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    dynamic_array<int> copy(kMemTempAlloc);
    copy.assign(instanceIDs, instanceIDs + count);
    CheckInstanceIDsLoaded(copy.data(), count, lockFlags);
    dynamic_array<ObjectLoadData> items(kMemTempAlloc);
    PrepareLoadObjects(copy.data(), count, sortByFile, items);
    for (size_t i = 0; i < items.size(); ++i)
    {
        progress.IncrementItemsDone();
        if (items[i].instanceID == 0)
            continue;
        if (Object* object = ReadAndActivateObjectThreaded(items[i].instanceID, items[i].identifier, nullptr, true, lockFlags))
            progress.InvokeCallbacks(*object);
    }
    LoadRemainingPreallocatedObjects(lockFlags);
}

void PersistentManager::LoadObjects(const int* instanceIDs, int count)
{
    if (count <= 0)
        return;
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held, kLockManager);
    LoadProgress progress(nullptr, 0.9f, float(count));
    LoadObjectsThreaded(instanceIDs, count, progress, false, held);
    LoadAndIntegrateAllPreallocatedObjects(held);
}

void PersistentManager::LoadRemainingPreallocatedObjects(LockFlags lockFlags)
{
    PROFILER_AUTO(gLoadRemainingPreallocatedMarker);
    PersistentManagerAutoLock lock(*this, &lockFlags, kLockManager);
    dynamic_array<int> pending(kMemTempAlloc);
    pending.reserve(100);
    dynamic_array<ObjectLoadData> items(kMemTempAlloc);
    for (;;)
    {
        pending.resize_uninitialized(0);
        {
            PersistentManagerAutoLock integration(*this, &lockFlags);
            integration.Lock(kLockIntegration, &gStalledMarker);
            for (core::hash_map<int32_t, ThreadedAwakeData>::iterator it = m_ActivationQueue.begin(); it != m_ActivationQueue.end(); ++it)
            {
                if (!it->second.readRequested)
                    pending.push_back(it->first);
            }
        }
        if (pending.empty())
            return;
        items.resize_uninitialized(0);
        PrepareLoadObjects(pending.data(), int(pending.size()), true, items);
        bool anyRead = false;
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].instanceID != 0 && ReadAndActivateObjectThreaded(items[i].instanceID, items[i].identifier, nullptr, true, lockFlags) != nullptr)
                anyRead = true;
        }
        // Objects whose file lost them stay unread; integration takes them as they are.
        if (!anyRead)
            return;
    }
}

void PersistentManager::LoadAndIntegrateAllPreallocatedObjects(LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    while (!m_ActivationQueue.empty())
    {
        LoadRemainingPreallocatedObjects(lockFlags);
        IntegrateAllThreadedObjects();
    }
}

// Integration.

void PersistentManager::IntegrateAllThreadedObjects()
{
    PROFILER_AUTO(gIntegrateAllThreadedObjectsMarker);
    AwakeFromLoadQueue queue(kMemTempAlloc);
    ExtractAwakeFromLoadQueue(queue);
    queue.RegisterObjectInstanceIDs();
    queue.PersistentManagerAwakeFromLoad();
}

void PersistentManager::ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& awakeQueue)
{
    LockFlags held = kLockNone;
    PersistentManagerAutoLock lock(*this, &held);
    lock.Lock(kLockIntegration, &gStalledMarker);
    awakeQueue.Reserve(m_ActivationQueue.size());
    for (core::hash_map<int32_t, ThreadedAwakeData>::iterator it = m_ActivationQueue.begin(); it != m_ActivationQueue.end(); ++it)
        awakeQueue.Add(it->second.object, it->second.readTypeTree, it->second.usedSafeRead, kDefaultAwakeFromLoadInvalid);
    m_ActivationQueue.clear();
}

void PersistentManager::ExtractAwakeFromLoadQueue(const int* instanceIDs, int count, AwakeFromLoadQueue& awakeQueue, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    awakeQueue.Reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        ThreadedAwakeData* entry = FindInActivationQueue(instanceIDs[i]);
        if (entry == nullptr)
            continue;
        awakeQueue.Add(entry->object, entry->readTypeTree, entry->usedSafeRead, kDefaultAwakeFromLoadInvalid);
        m_ActivationQueue.erase(instanceIDs[i]);
    }
}

void PersistentManager::ExtractTimeSliceAwakeFromLoadQueue(TimeSliceAwakeFromLoadQueue& queue, LockFlags lockFlags)
{
    PersistentManagerAutoLock lock(*this, &lockFlags);
    lock.Lock(kLockIntegration, &gStalledMarker);
    // In awake-queue order, so that managers and game objects still come first.
    AwakeFromLoadQueue sorted(kMemTempAlloc);
    sorted.Reserve(m_ActivationQueue.size());
    for (core::hash_map<int32_t, ThreadedAwakeData>::iterator it = m_ActivationQueue.begin(); it != m_ActivationQueue.end(); ++it)
        sorted.Add(it->second.object, it->second.readTypeTree, it->second.usedSafeRead, kDefaultAwakeFromLoadInvalid);
    for (int q = 0; q < AwakeFromLoadQueue::kMaxQueues; ++q)
    {
        for (size_t i = 0; i < sorted.GetQueueSize(q); ++i)
            queue.AddSyncCommand(sorted.GetItem(q, i).instanceID);
    }
}

Object* PersistentManager::RegisterPartiallyLoadedObjectInternal(int instanceID)
{
    ThreadedAwakeData* entry = FindInActivationQueue(instanceID);
    if (entry == nullptr || !entry->threadedAwakeDone)
        return nullptr;
    Object* object = entry->object;
    m_ActivationQueue.erase(instanceID);
    Object::RegisterInstanceID(object);
    return object;
}

void PersistentManager::IntegrateObjectAndUnlockIntegrationMutexInternal(int instanceID)
{
    Object* object = RegisterPartiallyLoadedObjectInternal(instanceID);
    Unlock(kLockIntegration);
    if (object != nullptr)
        AwakeFromLoadQueue::PersistentManagerAwakeSingleObject(*object, kDidLoadFromDisk);
}
