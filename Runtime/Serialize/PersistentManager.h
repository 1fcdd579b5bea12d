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
// Reading objects and the activation queue come with the loading half of the
// manager; until then ReadObject and friends read nothing.

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Containers/flat_set.h"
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

class SerializedFile;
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

    // Reading objects comes with the loading half: until then these read
    // nothing (live objects are found, nothing is loaded).
    Object* ReadObject(int instanceID, AwakeFromLoadMode awakeMode) override;
    Object* PreallocateObjectThreaded(int instanceID, int lockFlags) override;
    Object* GetPartiallyLoadedObject(int instanceID) override;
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
