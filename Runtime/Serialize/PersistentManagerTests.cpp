// The persistent manager's locks, identifier conversions, path remaps and
// unpersisting, on a path-name manager of the test's own; the conversions
// also from a second thread.

#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <atomic>

namespace
{
    typedef PersistentManager::LockFlags LockFlags;

    struct ManagerFixture
    {
        ManagerFixture() : manager(kMemManager) {}

        LocalSerializedObjectIdentifier Local(int32_t fileIndex, int64_t identifier)
        {
            LocalSerializedObjectIdentifier local;
            local.localSerializedFileIndex = fileIndex;
            local.localIdentifierInFile = identifier;
            return local;
        }

        int ToInstanceID(int nameSpaceIndex, int32_t fileIndex, int64_t identifier, LockFlags flags = PersistentManager::kLockNone)
        {
            int instanceID = -7;
            manager.LocalSerializedObjectIdentifierToInstanceID(nameSpaceIndex, Local(fileIndex, identifier), instanceID, flags);
            return instanceID;
        }

        PathNamePersistentManager manager;
    };

    struct IntegrationProbe
    {
        PersistentManager* manager;
        bool taken;
    };

    void* TryIntegrationFromAnotherThread(void* userData)
    {
        IntegrationProbe* probe = static_cast<IntegrationProbe*>(userData);
        probe->taken = probe->manager->TryLockIntegrationMutex();
        if (probe->taken)
            probe->manager->Unlock(PersistentManager::kLockIntegration);
        return nullptr;
    }

    // The loading thread's side: converts the references of a file it reads.
    struct ConversionRun
    {
        static const int kCount = 2000;
        PersistentManager* manager;
        int nameSpace;
        int instanceIDs[kCount + 1];
        std::atomic<bool> started{ false };
    };

    void* ConvertReferences(void* userData)
    {
        ConversionRun* run = static_cast<ConversionRun*>(userData);
        run->started.store(true);
        for (int i = 1; i <= ConversionRun::kCount; ++i)
        {
            LocalSerializedObjectIdentifier local;
            local.localIdentifierInFile = i;
            run->manager->LocalSerializedObjectIdentifierToInstanceID(run->nameSpace, local, run->instanceIDs[i]);
        }
        return nullptr;
    }

    bool IntegrationMutexIsFree(PersistentManager& manager)
    {
        IntegrationProbe probe = { &manager, false };
        Thread thread;
        thread.Run(&TryIntegrationFromAnotherThread, &probe);
        thread.WaitForExit(false);
        return probe.taken;
    }
}

UNIT_TEST_SUITE(PersistentManager)
{
    TEST_FIXTURE(ManagerFixture, ReferenceWithLocalIdentifierZero_ConvertsToZero_WithoutTakingALock)
    {
        const int file = manager.InsertPathNameInternal("a", true);
        const uint64_t before = manager.GetManagerMutexLockCount();
        CHECK_EQUAL(0, ToInstanceID(file, 0, 0));
        CHECK_EQUAL(0, ToInstanceID(-1, 3, 0));
        CHECK_EQUAL(before, manager.GetManagerMutexLockCount());

        // Any other reference takes it once.
        CHECK_EQUAL(2, ToInstanceID(file, 0, 5));
        CHECK_EQUAL(before + 1, manager.GetManagerMutexLockCount());
        // A caller that holds it already makes the conversion take nothing.
        manager.Lock(PersistentManager::kLockManager);
        CHECK_EQUAL(2, ToInstanceID(file, 0, 5, PersistentManager::kLockManager));
        manager.Unlock(PersistentManager::kLockManager);
        CHECK_EQUAL(before + 2, manager.GetManagerMutexLockCount());
    }

    TEST_FIXTURE(ManagerFixture, LocalFileIndexZero_NamesTheFileItself_AndUnknownNamesGiveZero)
    {
        const int first = manager.InsertPathNameInternal("first", true);
        const int second = manager.InsertPathNameInternal("second", true);
        CHECK_EQUAL(2, ToInstanceID(second, 0, 9));
        CHECK_EQUAL(4, ToInstanceID(first, 0, 9));
        // No external table yet: any other local file index resolves to 0.
        CHECK_EQUAL(0, ToInstanceID(first, 1, 9));
        CHECK_EQUAL(0, ToInstanceID(first, -1, 9));
        // No reading name space, and indices the path table never gave.
        CHECK_EQUAL(0, ToInstanceID(-1, 0, 9));
        CHECK_EQUAL(0, ToInstanceID(7, 0, 9));
        CHECK_EQUAL(0, ToInstanceID(-5, 0, 9));
        // The reading name space stands in for -1.
        manager.SetActiveNameSpace(second, kNameSpaceRead);
        CHECK_EQUAL(2, ToInstanceID(-1, 0, 9));
        manager.ClearActiveNameSpace(kNameSpaceRead);
        CHECK_EQUAL(-1, manager.GetActiveNameSpace(kNameSpaceRead));
    }

    TEST_FIXTURE(ManagerFixture, InstanceIDToLocal_InTheWritingFile_AndForIdentifiersOfNoFile)
    {
        const int file = manager.InsertPathNameInternal("written", true);
        const int instanceID = manager.GetInstanceIDFromPathAndFileID("WRITTEN", 12);
        CHECK_EQUAL(2, instanceID);
        CHECK_EQUAL(2, manager.GetInstanceIDFromPathAndFileID("written", 12));

        LocalSerializedObjectIdentifier local = Local(5, 5);
        manager.InstanceIDToLocalSerializedObjectIdentifier(instanceID, local);
        CHECK_EQUAL(0, local.localSerializedFileIndex); // no file is being written
        CHECK_EQUAL(0, local.localIdentifierInFile);

        manager.SetActiveNameSpace(file, kNameSpaceWrite);
        // The writing file's own objects are written as local file 0 once its
        // name space is built (when the file is opened).
        const struct
        {
            int instanceID;
        } unknowns[] = { { 0 }, { 4 }, { -12 } };
        for (const auto& unknown : unknowns)
        {
            local = Local(5, 5);
            manager.InstanceIDToLocalSerializedObjectIdentifier(unknown.instanceID, local);
            CHECK_EQUAL(0, local.localSerializedFileIndex);
            CHECK_EQUAL(0, local.localIdentifierInFile);
        }
        manager.ClearActiveNameSpace(kNameSpaceWrite);
    }

    TEST_FIXTURE(ManagerFixture, PathQueries_NumberPaths_AndForgetTheirObjects)
    {
        const int a = manager.GetInstanceIDFromPathAndFileID("Data/A.assets", 1);
        const int b = manager.GetInstanceIDFromPathAndFileID("data/a.ASSETS", 2);
        const int c = manager.GetInstanceIDFromPathAndFileID("data/b.assets", 1);
        CHECK_EQUAL("Data/A.assets", manager.GetPathName(a));
        CHECK_EQUAL("Data/A.assets", manager.GetPathName(b));
        CHECK_EQUAL("data/b.assets", manager.GetPathName(c));
        CHECK_EQUAL("", manager.GetPathName(1000));

        CHECK(!manager.RemoveObjectsFromPath("data/unknown"));
        CHECK(manager.RemoveObjectsFromPath("DATA/A.assets"));
        CHECK_EQUAL("", manager.GetPathName(a));
        CHECK_EQUAL("", manager.GetPathName(b));
        CHECK_EQUAL("data/b.assets", manager.GetPathName(c));
        // The same object gets a new identifier: identifiers are never reused.
        CHECK(manager.GetInstanceIDFromPathAndFileID("data/a.assets", 1) > c);
    }

    TEST_FIXTURE(ManagerFixture, GetLoadedInstanceIDsAtPath_ListsLiveObjectsOfThatFileOnly)
    {
        Object* live = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        Object* elsewhere = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        const int file = manager.InsertPathNameInternal("loaded", true);
        const int other = manager.InsertPathNameInternal("other", true);
        manager.GetRemapper().SetupRemapping(live->GetInstanceID(), SerializedObjectIdentifier(file, 1));
        manager.GetRemapper().SetupRemapping(elsewhere->GetInstanceID(), SerializedObjectIdentifier(other, 1));
        manager.GetInstanceIDFromPathAndFileID("loaded", 2); // not in memory

        core::flat_set<int> loaded(kMemTempAlloc);
        manager.GetLoadedInstanceIDsAtPath("LOADED", loaded);
        manager.GetLoadedInstanceIDsAtPath("unknown", loaded);
        const int liveID = live->GetInstanceID();
        DestroySingleObject(live);
        DestroySingleObject(elsewhere);
        CHECK_EQUAL(1, loaded.size());
        CHECK_EQUAL(liveID, *loaded.begin());
        CHECK_EQUAL(-1, manager.InsertPathNameInternal("unknown", false));
    }

    TEST_FIXTURE(ManagerFixture, SetPathRemap_KeepsAnExistingReplacement_AndAnEmptyOneRemovesIt)
    {
        manager.SetPathRemap("Library/Some File", "/data/first");
        manager.SetPathRemap("library/some file", "/data/second");
        CHECK_EQUAL("/data/first", manager.RemapToAbsolutePath("LIBRARY/SOME FILE"));
        manager.SetPathRemap("b", "/data/b");
        manager.SetPathRemap("A", "/data/a");
        CHECK_EQUAL("/data/a", manager.RemapToAbsolutePath("a"));
        CHECK_EQUAL("/data/b", manager.RemapToAbsolutePath("B"));

        manager.SetPathRemap("LIBRARY/some FILE", "");
        CHECK_EQUAL(PathToAbsolutePath("Library/Some File"), manager.RemapToAbsolutePath("Library/Some File"));
        CHECK(IsAbsoluteFilePath(manager.RemapToAbsolutePath("Library/Some File")));
        manager.SetPathRemap("library/some file", "/data/third");
        CHECK_EQUAL("/data/third", manager.RemapToAbsolutePath("Library/Some File"));
        manager.SetPathRemap("never set", "");
        CHECK_EQUAL("/data/a", manager.RemapToAbsolutePath("a"));
    }

    TEST_FIXTURE(ManagerFixture, AutoLock_TakesOnlyWhatTheCallerLacks_AndReleasesOnlyWhatItTook)
    {
        const uint64_t before = manager.GetManagerMutexLockCount();
        LockFlags callerFlags = PersistentManager::kLockManager;
        manager.Lock(PersistentManager::kLockManager);
        {
            PersistentManagerAutoLock lock(manager, &callerFlags);
            lock.Lock(PersistentManager::kLockManager | PersistentManager::kLockIntegration);
            CHECK_EQUAL(int(PersistentManager::kLockIntegration), int(lock.GetHeld()));
            CHECK_EQUAL(int(PersistentManager::kLockManager | PersistentManager::kLockIntegration), int(callerFlags));
            CHECK(!IntegrationMutexIsFree(manager));
            {
                // Calls further down see both as held and take nothing.
                PersistentManagerAutoLock inner(manager, &callerFlags, PersistentManager::kLockManager | PersistentManager::kLockIntegration);
                CHECK_EQUAL(int(PersistentManager::kLockNone), int(inner.GetHeld()));
            }
            CHECK(!IntegrationMutexIsFree(manager));
            lock.Unlock(PersistentManager::kLockManager); // not its own: nothing happens
            CHECK_EQUAL(int(PersistentManager::kLockManager | PersistentManager::kLockIntegration), int(callerFlags));
            lock.Unlock(PersistentManager::kLockIntegration);
            CHECK_EQUAL(int(PersistentManager::kLockManager), int(callerFlags));
            CHECK(IntegrationMutexIsFree(manager));
            lock.Lock(PersistentManager::kLockIntegration);
        }
        // The destructor released the integration mutex it took again.
        CHECK(IntegrationMutexIsFree(manager));
        CHECK_EQUAL(int(PersistentManager::kLockManager), int(callerFlags));
        manager.Unlock(PersistentManager::kLockManager);
        CHECK_EQUAL(before + 1, manager.GetManagerMutexLockCount());

        // Without a caller variable it takes and releases what it is asked.
        {
            PersistentManagerAutoLock lock(manager, nullptr, PersistentManager::kLockIntegration);
            CHECK(!IntegrationMutexIsFree(manager));
        }
        CHECK(IntegrationMutexIsFree(manager));
    }

    TEST_FIXTURE(ManagerFixture, MakeObjectUnpersistent_OfALiveNonPersistentObject_ChangesNothing)
    {
        Object* object = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        const int file = manager.InsertPathNameInternal("file", true);
        manager.GetRemapper().SetupRemapping(object->GetInstanceID(), SerializedObjectIdentifier(file, 3));
        manager.MakeObjectUnpersistent(object->GetInstanceID(), kUnpersistDestroyInFile);
        CHECK(manager.GetRemapper().IsInstanceIDMappedToAnything(object->GetInstanceID()));

        object->SetIsPersistent(true);
        manager.MakeObjectUnpersistent(object->GetInstanceID(), kUnpersistKeepFileData);
        CHECK(!manager.GetRemapper().IsInstanceIDMappedToAnything(object->GetInstanceID()));
        CHECK(!object->IsPersistent());
        DestroySingleObject(object);

        // An identifier without a live object loses its mapping.
        const int unloaded = manager.GetInstanceIDFromPathAndFileID("file", 4);
        manager.MakeObjectUnpersistent(unloaded, kUnpersistKeepFileData);
        CHECK_EQUAL("", manager.GetPathName(unloaded));
    }

    TEST_FIXTURE(ManagerFixture, DestroyingAPersistentObject_DetachesItFromItsFile)
    {
        ScopedIPersistentManager install(&manager);
        Object* object = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        const int file = manager.InsertPathNameInternal("file", true);
        const int instanceID = object->GetInstanceID();
        manager.GetRemapper().SetupRemapping(instanceID, SerializedObjectIdentifier(file, 3));
        object->SetIsPersistent(true);
        DestroySingleObject(object);
        CHECK(!manager.GetRemapper().IsInstanceIDMappedToAnything(instanceID));
        CHECK(manager.GetInstanceIDFromPathAndFileID("file", 3) != instanceID);
    }

    TEST_FIXTURE(ManagerFixture, ReadingObjects_FindsNothingToRead_ButLiveObjects)
    {
        Object* object = CreateObjectFromCode<ObjectProduceTestTypes::Derived>();
        const int instanceID = object->GetInstanceID();
        CHECK(manager.ReadObject(manager.GetInstanceIDFromPathAndFileID("file", 1), kDefaultAwakeFromLoad) == nullptr);
        CHECK(manager.PreallocateObjectThreaded(instanceID, 0) == object);
        CHECK(manager.GetPartiallyLoadedObject(instanceID) == nullptr);
        CHECK(!manager.IsObjectAvailable(manager.GetInstanceIDFromPathAndFileID("file", 1)));
        DestroySingleObject(object);
    }

    TEST_FIXTURE(ManagerFixture, ConversionsFromALoadingThread_WhileTheMainThreadLooksUp_AgreeWithEachOther)
    {
        ConversionRun run;
        run.manager = &manager;
        run.nameSpace = manager.InsertPathNameInternal("threaded", true);
        Thread loader;
        loader.Run(&ConvertReferences, &run);
        while (!run.started.load())
            Thread::YieldProcessor();
        // The main thread looks objects of the same file up meanwhile.
        int mainIDs[ConversionRun::kCount + 1] = {};
        for (int i = ConversionRun::kCount; i >= 1; --i)
        {
            mainIDs[i] = manager.GetInstanceIDFromPathAndFileID("THREADED", i);
            CHECK_EQUAL("threaded", manager.GetPathName(mainIDs[i]));
            LocalSerializedObjectIdentifier local;
            manager.InstanceIDToLocalSerializedObjectIdentifier(mainIDs[i], local);
        }
        loader.WaitForExit(false);
        for (int i = 1; i <= ConversionRun::kCount; ++i)
            CHECK_EQUAL(mainIDs[i], run.instanceIDs[i]);
        CHECK_EQUAL(size_t(ConversionRun::kCount), manager.GetRemapper().GetMappingCount());
    }
}
