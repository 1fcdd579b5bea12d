#pragma once
// What the object model's lookups ask of the persistent manager, which loads
// objects of files and owns their positive instance identifiers. The
// persistent manager installs itself here when it starts; while none is
// installed the lookups answer as for identifiers that name nothing loadable.

#include "Runtime/BaseClasses/ObjectDefines.h"

#include <stdint.h>

class Object;

// An object reference as a serialized file stores it: the file (0 for the
// file itself, else an index into its external references) and the object's
// identifier inside that file.
struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0;
    int64_t localIdentifierInFile = 0;
};

// How an object stops being persistent.
enum UnpersistMode
{
    kUnpersistKeepFileData = 0, // the object can be loaded from its file again
    kUnpersistDropFileData = 1, // the manager forgets the object's file data
    kUnpersistDestroyInFile = kUnpersistDropFileData, // recorded as destroyed in its loaded file
};

class IPersistentManager
{
public:
    virtual ~IPersistentManager() {}

    // The object, loaded and awoken if needed; null when nothing can be loaded.
    virtual Object* ReadObject(int instanceID, AwakeFromLoadMode awakeMode) = 0;
    virtual Object* PreallocateObjectThreaded(int instanceID, int lockFlags) = 0;
    virtual Object* GetPartiallyLoadedObject(int instanceID) = 0;
    virtual bool IsObjectAvailable(int instanceID) = 0;
    virtual void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier) = 0;
    virtual void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID,
        int lockFlags) = 0;
    // Drops the identifier's file binding; the live object, if any, is no longer persistent.
    virtual void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) = 0;
};

// Null uninstalls. Set on the main thread while no lookup runs elsewhere.
void SetIPersistentManager(IPersistentManager* manager);
IPersistentManager* GetIPersistentManager();

// Installs a manager (or none) for its lifetime and puts the previous one
// back: tests and tools that answer for the persistent manager a while.
class ScopedIPersistentManager
{
public:
    explicit ScopedIPersistentManager(IPersistentManager* manager)
        : m_Previous(GetIPersistentManager())
    {
        SetIPersistentManager(manager);
    }
    ~ScopedIPersistentManager() { SetIPersistentManager(m_Previous); }

    ScopedIPersistentManager(const ScopedIPersistentManager&) = delete;
    ScopedIPersistentManager& operator=(const ScopedIPersistentManager&) = delete;

private:
    IPersistentManager* m_Previous;
};
