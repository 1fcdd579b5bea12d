#pragma once
// PersistentManager: knows which objects live in which serialized file. It
// keeps one StreamNameSpace per path the path table has numbered, opens a
// file's SerializedFile on first use, maps file objects to instance
// identifiers through its Remapper and converts between the three names of
// an object (instance identifier; global file index and local identifier;
// file-local file index and local identifier, the form inside files).
//
// Locks, always taken in this order: the manager mutex (streams, name
// spaces, path remaps, the remapper, the active name spaces), the
// integration mutex (the activation queue), then the object model's
// object-creation lock. Code that holds only the integration mutex must not
// take the manager mutex. An operation taking LockFlags skips the mutexes
// whose bits say the caller holds them. The path table of the subclass is
// called with the manager mutex held.
//
// Loading: objects are created and read by whichever thread holds the
// manager mutex (the loading thread or the main thread), finish their
// threaded awake there and wait in the activation queue, invisible to the
// object registry, until the main thread integrates them: registers their
// identifiers and awakes them in the awake queue's order. The integration
// mutex guards only the activation queue, so the main thread integrates
// finished objects while the loading thread reads others.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/flat_set.h"
#include "Runtime/Core/Containers/hash_map.h"
#include "Runtime/Scripting/ScriptingReferenceWrapper.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializationMetaFlags.h"
#include "Runtime/Serialize/SerializedObjectIdentifier.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <atomic>
#include <set>
#include <stdint.h>
#include <utility>
#include <vector>

class AwakeFromLoadQueue;
class SerializedFile;
class TimeSliceAwakeFromLoadQueue;
class TypeTree;
struct FileIdentifier;
struct ResourceImageGroup;
namespace Ozmar
{
    class Type;
}
namespace profiling
{
    class Marker;
}

// One per serialized file index.
struct StreamNameSpace
{
    SerializedFile* stream = nullptr; // null while not open; the manager holds one reference
    int64_t highestID = 0; // never decreases, also across reopening
    dynamic_array<int64_t>* destroyedObjects = nullptr; // destroyed from the file while loaded
    int32_t loadError = 0; // of the last open attempt

    bool IsDestroyed(int64_t localIdentifierInFile) const;
};

// How the path table enters a file identifier.
enum FileIdentifierInsertMode
{
    kFileIdentifierInsertCreate = 1, // number an unknown file
    kFileIdentifierInsertRemap = 2, // the player's path table enters by path name either way
};

// An object read (or being read, or only created) but not yet integrated.
struct ThreadedAwakeData
{
    int32_t instanceID;
    const TypeTree* readTypeTree; // the tree it was read with, or null
    Object* object; // never null in the queue
    bool usedSafeRead; // read through the stored type tree
    bool threadedAwakeDone; // read and its threaded awake ran
    bool readRequested; // false: only preallocated
};

// One object of a batch load; batches read in this order, so that each file
// is read front to back.
struct ObjectLoadData
{
    SerializedObjectIdentifier identifier;
    int32_t instanceID;

    bool operator<(const ObjectLoadData& other) const
    {
        if (identifier.serializedFileIndex != other.identifier.serializedFileIndex)
            return identifier.serializedFileIndex < other.identifier.serializedFileIndex;
        return identifier.localIdentifierInFile < other.identifier.localIdentifierInFile;
    }
};

// The progress of a batch load, advanced once per item.
struct LoadProgress
{
    typedef void Callback(Object& object, void* userData);
    struct CallbackData
    {
        Callback* function;
        void* userData;
    };

    LoadProgress() : progressOut(nullptr), progressScale(1.0f), itemCount(0.0f), itemsDone(0.0f), callbacks(kMemTempAlloc) {}
    LoadProgress(float* out, float scale, float count) : progressOut(out), progressScale(scale), itemCount(count), itemsDone(0.0f), callbacks(kMemTempAlloc) {}

    void AddCallback(Callback* function, void* userData);
    // itemsDone grows by one, never past itemCount; the output gets
    // itemsDone * progressScale / itemCount, or 1 for no items.
    void IncrementItemsDone();
    void InvokeCallbacks(Object& object) const;

    float* progressOut;
    float progressScale;
    float itemCount;
    float itemsDone;
    dynamic_array<CallbackData> callbacks;
};

enum LoadFlags : uint32_t
{
    kLoadFlagNone = 0,
    // Identifiers from a freshly reserved range (first + 2 * local
    // identifier) instead of the remapper's mapping; the objects are read as
    // non-persistent (scenes).
    kLoadWithFreshIDs = 1,
};

enum ActiveNameSpaceType
{
    kNameSpaceRead = 0, // the file being read
    kNameSpaceWrite = 1, // the file being written
    kActiveNameSpaceCount = 2,
};

class PersistentManager : public IPersistentManager
{
public:
    // Bit i set: the caller holds that mutex already.
    enum LockFlags : int32_t
    {
        kLockNone = 0,
        kLockManager = 1,
        kLockIntegration = 2,
    };

    explicit PersistentManager(MemLabelId label);
    ~PersistentManager() override;

    // The path table (implemented by the subclass; manager mutex held).
    // -1 for an unknown path without create.
    virtual int InsertPathNameInternal(const core::string& path, bool create) = 0;
    virtual int InsertFileIdentifierInternal(const FileIdentifier& identifier, int insertMode) = 0;
    // Empty for an unknown index.
    virtual core::string PathIDToPathNameInternal(int serializedFileIndex) = 0;
    virtual FileIdentifier PathIDToFileIdentifierInternal(int serializedFileIndex) = 0;

    // Called by the path table for every index it hands out.
    void AddStream();
    int GetStreamCount() const { return int(m_StreamList.size()); }

    // Files, opened on first use; null when a file cannot be opened.
    SerializedFile* GetSerializedFile(int serializedFileIndex, LockFlags lockFlags = kLockNone);
    SerializedFile* GetSerializedFile(const core::string& path, LockFlags lockFlags = kLockNone);
    // The file when it has the object and the object was not destroyed from it.
    SerializedFile* GetSerializedFileIfObjectAvailable(int serializedFileIndex, int64_t localIdentifierInFile, LockFlags lockFlags = kLockNone);
    // Opens a file that lives in memory or a cache under the chosen path; it
    // stays loaded when unused streams are unloaded.
    bool LoadFileStream(const core::string& path, const core::string& absolutePath, TransferInstructionFlags flags, uint32_t offset, uint32_t end);
    bool IsStreamLoaded(const core::string& path);
    bool HasMemoryOrCachedSerializedFile(const core::string& path);
    // Identifiers given to the file's objects stay with the remapper.
    void UnloadStream(const core::string& path, bool cleanupDestroyedObjects);
    void UnloadStreams();
    // Keeps streams from LoadFileStream and files objects were destroyed
    // from; prints how many went and stayed.
    void UnloadNonDirtyStreams();
    // The companion "resG" and "res" files of a file as images of the group
    // (slots 0 and 1); "resS" is streamed on its own and never an image.
    static void LoadResourceImages(const core::string& absolutePath, ResourceImageGroup& group);

    // Queries of a file's objects, without those destroyed from it.
    void GetAllFileIDs(const core::string& path, dynamic_array<int64_t>& identifiers);
    void GetAllFileIDsAndTypesFromPath(const core::string& path, dynamic_array<int64_t>& identifiers, dynamic_array<const Ozmar::Type*>& types);
    const Ozmar::Type* GetTypeFromPathAndFileID(const core::string& path, int64_t localIdentifierInFile);
    // Null for an identifier without a file or without such an object.
    const Ozmar::Type* GetSerializedTypeAndIdentifier(int instanceID, SerializedObjectIdentifier& identifier, LockFlags lockFlags = kLockNone);
    const Ozmar::Type* GetSerializedType(int instanceID);
    // One result per identifier, in order, under one hold of the manager mutex.
    void GetSerializedTypes(const dynamic_array<int>& instanceIDs, dynamic_array<const Ozmar::Type*>& types);
    void GetSerializedTypesAndIdentifiers(const dynamic_array<int>& instanceIDs, dynamic_array<const Ozmar::Type*>& types,
        dynamic_array<SerializedObjectIdentifier>* identifiers);

    // Replacement absolute paths of paths, compared without case.
    void SetPathRemap(const core::string& path, const core::string& absolutePath);
    core::string RemapToAbsolutePath(const core::string& path);

    // Identifier conversions.
    void LocalSerializedObjectIdentifierToInstanceID(int nameSpaceIndex, const LocalSerializedObjectIdentifier& local, int& instanceID,
        LockFlags lockFlags = kLockNone);
    void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& local, int& instanceID, int lockFlags) override;
    void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& local) override;
    // (0, 0) when no file is being written.
    LocalSerializedObjectIdentifier GlobalToLocalSerializedFileIndex(const SerializedObjectIdentifier& identifier);
    // Callers hold the manager mutex.
    void SetActiveNameSpace(int serializedFileIndex, ActiveNameSpaceType type);
    void ClearActiveNameSpace(ActiveNameSpaceType type);
    int GetActiveNameSpace(ActiveNameSpaceType type) const { return m_CurrentNameSpaces[type]; }

    int GetInstanceIDFromPathAndFileID(const core::string& path, int64_t localIdentifierInFile);
    core::string GetPathName(int instanceID);
    void GetLoadedInstanceIDsAtPath(const core::string& path, core::flat_set<int>& instanceIDs);
    bool RemoveObjectsFromPath(const core::string& path);

    void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override;
    // Records the object as destroyed in its file while the file is loaded.
    void DestroyFromFile(int instanceID);

    // Loading single objects. ReadObject loads the object with everything
    // it needs and returns it integrated and awoken (always with mode 3);
    // null when it cannot be loaded, and during a read on this manager
    // (logged: references must not be dereferenced while loading).
    Object* ReadObject(int instanceID, AwakeFromLoadMode awakeMode) override;
    // Read into the activation queue, not integrated.
    Object* ReadObjectThreaded(int instanceID, LockFlags lockFlags = kLockNone);
    // A null file is looked up.
    Object* ReadAndActivateObjectThreaded(int instanceID, const SerializedObjectIdentifier& identifier, SerializedFile* file, bool isPersistent,
        LockFlags lockFlags = kLockNone);
    // The live object, the queued one, or a created and queued one that is
    // not read yet.
    Object* PreallocateObjectThreaded(int instanceID, int lockFlags) override;
    // Created, not registered; null (logged) when the type cannot be produced.
    Object* ProduceObject(SerializedFile& file, const SerializedObjectIdentifier& identifier, int instanceID, ObjectCreationMode mode,
        LockFlags lockFlags = kLockNone);
    ThreadedAwakeData* CreateThreadActivationQueueEntry(SerializedFile& file, const SerializedObjectIdentifier& identifier, int instanceID,
        bool readRequested, LockFlags lockFlags = kLockNone);
    // Runs the object's threaded awake and marks it read.
    void PostReadActivationQueue(int instanceID, const TypeTree* readTypeTree, bool usedSafeRead, LockFlags lockFlags = kLockNone);
    Object* GetFromActivationQueue(int instanceID, LockFlags lockFlags = kLockNone);
    // The queued object once read; null otherwise.
    Object* GetPartiallyLoadedObject(int instanceID) override;
    // Sets to 0 every identifier that is queued or live.
    void CheckInstanceIDsLoaded(int* instanceIDs, int count, LockFlags lockFlags = kLockNone);
    // Reads the stored data over the live object again and awakes it.
    bool ReloadFromDisk(Object* object);

    // Batches. 0 on success, 1 when the file cannot be opened. A count of
    // -1 loads every object of the file (fileIDs and instanceIDs unused);
    // otherwise fileIDs lists the local identifiers and instanceIDs (when
    // not null) receives theirs.
    int LoadFileCompletelyThreaded(const core::string& path, const int64_t* fileIDs, int* instanceIDs, int count, LoadFlags loadFlags,
        LoadProgress& progress, LockFlags lockFlags = kLockNone);
    // Also integrates.
    int LoadFileCompletely(const core::string& path);
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress, bool sortByFile, LockFlags lockFlags = kLockNone);
    // Also integrates.
    void LoadObjects(const int* instanceIDs, int count);
    // Reads the preallocated objects, and those their reads preallocate.
    void LoadRemainingPreallocatedObjects(LockFlags lockFlags = kLockNone);
    // Callers hold the manager mutex; awakes run with both mutexes held.
    void LoadAndIntegrateAllPreallocatedObjects(LockFlags lockFlags = kLockNone);

    // Integration (main thread).
    void IntegrateAllThreadedObjects();
    void ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& awakeQueue);
    // Only the listed identifiers; absent ones are skipped.
    void ExtractAwakeFromLoadQueue(const int* instanceIDs, int count, AwakeFromLoadQueue& awakeQueue, LockFlags lockFlags = kLockNone);
    // Copies every queued identifier, removing nothing.
    void ExtractTimeSliceAwakeFromLoadQueue(TimeSliceAwakeFromLoadQueue& queue, LockFlags lockFlags = kLockNone);
    // Caller holds the integration mutex.
    Object* RegisterPartiallyLoadedObjectInternal(int instanceID);
    // Called with the integration mutex held; releases it.
    void IntegrateObjectAndUnlockIntegrationMutexInternal(int instanceID);

    // Asked for a managed object whenever an object is produced; null unsets.
    typedef ScriptingObjectPtr PreallocatedScriptingObjectCallback(void* userData, int instanceID, const Ozmar::Type* type, Object* object);
    void SetPreallocatedScriptingObjectCallback(PreallocatedScriptingObjectCallback* callback, void* userData);

    size_t GetActivationQueueCount();
    // Objects read from files so far, for tests of paths that must not read.
    uint64_t GetObjectReadCount() const { return m_ObjectReadCount.load(std::memory_order_relaxed); }
    // Known to the remapper, in a file that opens, not destroyed from it, of
    // a stored type that exists and is not abstract.
    bool IsObjectAvailable(int instanceID) override;

    // Takes the mutexes of the flags, manager first; a wait is profiled
    // under the marker (null: "Loading.LockPersistentManager").
    void Lock(LockFlags flags, const profiling::Marker* marker = nullptr);
    // Releases the integration mutex before the manager mutex.
    void Unlock(LockFlags flags);
    bool TryLockIntegrationMutex();
    // How often the manager mutex was taken, for tests of paths that must
    // not take it.
    uint64_t GetManagerMutexLockCount() const { return m_ManagerMutexLockCount.load(std::memory_order_relaxed); }

    Remapper& GetRemapper() { return *m_IDRemapper; }

    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The label the manager was created with (and is freed with).
    const MemLabelId& GetMemoryLabel() const { return m_Label; }

protected:
    // The entry of the index, its file opened on first use (manager mutex
    // held; the index must be valid). Opening may number new paths: entries
    // of other indices may move.
    StreamNameSpace& GetStreamNameSpaceInternal(int serializedFileIndex);
    // Null when the path cannot be numbered.
    StreamNameSpace* GetStreamNameSpaceInternal(const core::string& path);

private:
    // A sorted vector of (from, to) pairs searched by binary search.
    typedef std::vector<std::pair<int32_t, int32_t>, stl_allocator<std::pair<int32_t, int32_t>, kMemSerializationId> > IndexMap;
    typedef std::pair<core::string, core::string> PathRemap;

    static bool FindInIndexMap(const IndexMap& map, int32_t from, int32_t& to);
    static void SetInIndexMap(IndexMap& map, int32_t from, int32_t to);
    std::vector<PathRemap>::iterator FindPathRemap(const core::string& path);
    bool IsValidStreamIndex(int index) const { return index >= 0 && index < int(m_StreamList.size()); }
    // Records the opened file's external references and itself in both
    // name-space maps.
    void PostLoadStreamNameSpaceInternal(int serializedFileIndex);
    // Gives up the manager's reference on the file and empties the maps;
    // keeps the destroyed list.
    void ReleaseStream(int serializedFileIndex);
    // Under the manager mutex: the known ones of ids as load items.
    void PrepareLoadObjects(const int* instanceIDs, int count, bool sort, dynamic_array<ObjectLoadData>& items);
    // Reads the object of the load data in the reading name space.
    void ReadObjectInNameSpace(SerializedFile& file, const SerializedObjectIdentifier& identifier, bool isPersistent, Object& object,
        const TypeTree** readTypeTree, bool* usedSafeRead);
    ThreadedAwakeData* FindInActivationQueue(int instanceID);
    void DestroyUnintegratedObjects();
    void GetFileIDsAndTypes(const core::string& path, dynamic_array<int64_t>& identifiers, dynamic_array<const Ozmar::Type*>* types);
    // Adds the file of the global index to the externals of the file being
    // written; false when that file is not open.
    bool AddExternalReferenceOfWritingFile(int writingIndex, int32_t globalIndex, int32_t& localFileIndex);

    std::vector<StreamNameSpace> m_StreamList;
    std::vector<IndexMap> m_GlobalToLocalMaps;
    std::vector<IndexMap> m_LocalToGlobalMaps;
    Remapper* m_IDRemapper;
    MemLabelId m_RemapperLabel;
    std::vector<PathRemap> m_PathRemaps; // sorted by path without case
    int m_CurrentNameSpaces[kActiveNameSpaceCount];
    std::set<core::string> m_InMemoryStreamPaths; // under m_InMemoryStreamMutex
    Mutex m_ManagerMutex;
    Mutex m_IntegrationMutex;
    Mutex m_InMemoryStreamMutex;
    MemLabelId m_Label;
    std::atomic<uint64_t> m_ManagerMutexLockCount;
    std::atomic<uint64_t> m_ObjectReadCount;
    // Guarded by the integration mutex.
    core::hash_map<int32_t, ThreadedAwakeData> m_ActivationQueue;
    PreallocatedScriptingObjectCallback* m_PreallocatedScriptingObjectCallback;
    void* m_PreallocatedScriptingObjectUserData;

    friend class PersistentManagerAutoLock;
};

inline PersistentManager::LockFlags operator|(PersistentManager::LockFlags a, PersistentManager::LockFlags b)
{
    return PersistentManager::LockFlags(int32_t(a) | int32_t(b));
}
inline PersistentManager::LockFlags operator&(PersistentManager::LockFlags a, PersistentManager::LockFlags b)
{
    return PersistentManager::LockFlags(int32_t(a) & int32_t(b));
}
inline PersistentManager::LockFlags operator~(PersistentManager::LockFlags a)
{
    return PersistentManager::LockFlags(~int32_t(a) & (PersistentManager::kLockManager | PersistentManager::kLockIntegration));
}

// Takes only what neither it nor the caller's flags hold yet, and records
// what it took in the caller's flags too, so that calls further down see the
// mutexes as held. Releases what it took itself.
class PersistentManagerAutoLock
{
public:
    PersistentManagerAutoLock(PersistentManager& manager, PersistentManager::LockFlags* callerFlags)
        : m_Manager(manager)
        , m_CallerFlags(callerFlags)
        , m_Held(PersistentManager::kLockNone)
    {
    }
    PersistentManagerAutoLock(PersistentManager& manager, PersistentManager::LockFlags* callerFlags, PersistentManager::LockFlags flags)
        : PersistentManagerAutoLock(manager, callerFlags)
    {
        Lock(flags);
    }
    ~PersistentManagerAutoLock() { Unlock(m_Held); }

    void Lock(PersistentManager::LockFlags flags, const profiling::Marker* marker = nullptr);
    void Unlock(PersistentManager::LockFlags flags);
    PersistentManager::LockFlags GetHeld() const { return m_Held; }

    PersistentManagerAutoLock(const PersistentManagerAutoLock&) = delete;
    PersistentManagerAutoLock& operator=(const PersistentManagerAutoLock&) = delete;

private:
    PersistentManager& m_Manager;
    PersistentManager::LockFlags* m_CallerFlags;
    PersistentManager::LockFlags m_Held;
};

// The process's manager. Setting it also makes it the object model's
// persistent manager; CleanupPersistentManager destroys and frees it.
PersistentManager* GetPersistentManagerPtr();
PersistentManager& GetPersistentManager();
void SetPersistentManager(PersistentManager* manager);
void CleanupPersistentManager();
