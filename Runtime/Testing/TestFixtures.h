#pragma once
// Fixtures shared by suites of many subsystems.

#include "Runtime/BaseClasses/ObjectFactory.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/VirtualFileSystem/MemoryFileSystem/MemoryFileSystem.h"

#include <stddef.h>
#include <vector>

// Engine objects and temporary blocks a test makes through the fixture are
// destroyed and freed at tear-down, first made first, whatever the test body
// cleaned up. Derived fixtures hold it as a plain public base.
class TestFixtureBase
{
public:
    TestFixtureBase() {}
    ~TestFixtureBase();

    // Registered, reset and awoken; destroyed at tear-down when
    // destroyAtTearDown, otherwise the test owns it.
    template<typename T>
    T* NewTestObject(bool destroyAtTearDown = true)
    {
        T* object = static_cast<T*>(BaseObjectInternal::NewObject<T>(kMemBaseObject, kObjectCreationDefault));
        Object::AllocateAndAssignInstanceID(object);
        object->Reset();
        object->AwakeFromLoad(kDefaultAwakeFromLoad);
        if (destroyAtTearDown)
            m_ObjectsToDestroy.push_back(object);
        return object;
    }

    // An object made elsewhere, destroyed at tear-down after those made before it.
    void TrackForCleanup(Object* object) { m_ObjectsToDestroy.push_back(object); }

    // A kMemTempAlloc block the fixture frees at tear-down.
    void* NewTemporaryBlock(size_t size);

private:
    std::vector<Object*> m_ObjectsToDestroy;
    std::vector<void*> m_TemporaryBlocks;
};

// Gives a test a private in-memory file system mounted at "test:" and makes
// "test:/" the current directory while the test runs. Tear-down closes the
// asynchronous reader's files first, so that nothing refers to the files it
// throws away, then restores the directory and unmounts.
class TestFixtureWithFileSystemSupport : public MemoryFileSystem
{
public:
    static const core::string kTestRootDirectory; // "test:/"

    TestFixtureWithFileSystemSupport();
    ~TestFixtureWithFileSystemSupport() override;

private:
    core::string m_PreviousCurrentDirectory;
};
