#pragma once
// Test support only: a persistent manager over one open file with a table
// of external files. Objects of files have the identifier
// 1000 * (file index + 1) + path identifier; reading one produces it as an
// object of the given class.

#include "Runtime/BaseClasses/IPersistentManager.h"
#include "Runtime/BaseClasses/Object.h"

#include <stdint.h>

class PersistentManagerTestDouble : public IPersistentManager
{
public:
    PersistentManagerTestDouble(int externalFileCount, const Ozmar::Type* loadedType)
        : m_Install(this)
        , m_ExternalFileCount(externalFileCount)
        , m_LoadedType(loadedType)
    {
    }

    static int InstanceIDOf(int fileIndex, int64_t pathID) { return 1000 * (fileIndex + 1) + int(pathID); }

    Object* ReadObject(int instanceID, AwakeFromLoadMode) override
    {
        ++readCalls;
        if (instanceID < 1000 || instanceID >= 1000 * (m_ExternalFileCount + 2))
            return nullptr;
        Object* object = Object::Produce(TypeOf<Object>(), m_LoadedType, instanceID, kMemBaseObject, kObjectCreationDefault);
        if (object != nullptr)
            object->Reset();
        return object;
    }
    Object* PreallocateObjectThreaded(int instanceID, int) override { return ReadObject(instanceID, kDidLoadThreaded); }
    Object* GetPartiallyLoadedObject(int instanceID) override { return Object::LookUpInstanceID(instanceID); }
    bool IsObjectAvailable(int instanceID) override { return instanceID >= 1000; }
    void InstanceIDToLocalSerializedObjectIdentifier(int instanceID, LocalSerializedObjectIdentifier& identifier) override
    {
        identifier = LocalSerializedObjectIdentifier();
        if (instanceID < 1000)
            return; // 0 and runtime objects belong to no file
        identifier.localSerializedFileIndex = instanceID / 1000 - 1;
        identifier.localIdentifierInFile = instanceID % 1000;
    }
    void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier& identifier, int& instanceID, int) override
    {
        const int fileIndex = identifier.localSerializedFileIndex;
        if (identifier.localIdentifierInFile == 0 || fileIndex < 0 || fileIndex > m_ExternalFileCount)
            instanceID = 0;
        else
            instanceID = InstanceIDOf(fileIndex, identifier.localIdentifierInFile);
    }
    void MakeObjectUnpersistent(int, UnpersistMode) override {}

    int readCalls = 0;

private:
    ScopedIPersistentManager m_Install; // the process's manager comes back afterwards
    int m_ExternalFileCount;
    const Ozmar::Type* m_LoadedType;
};
