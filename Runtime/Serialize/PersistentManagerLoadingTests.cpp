// The persistent manager's loading over real serialized files built from the
// format's tables (version 20, no type trees): single reads, batches, fresh
// identifiers, integration, time-sliced integration, and a loading thread
// that reads while the main thread integrates.

#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Scripting/ExecutionOrderManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/EmptyObject.h"
#include "Runtime/Serialize/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Serialize/TimeSliceAwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions/VirtualRedirectTransfer.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/VirtualFileSystem/FileUtilities.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace PersistentManagerLoadingTestTypes
{
    // Four bytes of data; records its awakes.
    class LoadTestObject : public Object
    {
        DECLARE_OBJECT_CLASS(LoadTestObject, Object)
        DECLARE_OBJECT_SERIALIZE()
    public:
        struct Awake
        {
            int instanceID;
            int mode;
            uint32_t restrictions;
        };

        LoadTestObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode), value(0) {}

        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            if (s_RecordAwakes)
                Awakes().push_back(Awake{ GetInstanceID(), int(mode), uint32_t(GetExecutionRestrictions()) });
        }
        void AwakeFromLoadThreaded() override { threadedAwakes.fetch_add(1); }

        static std::vector<Awake>& Awakes()
        {
            static std::vector<Awake> awakes;
            return awakes;
        }

        int32_t value;
        std::atomic<int> threadedAwakes{ 0 };

        // Set by a test: reading any object dereferences this identifier.
        static int s_DereferenceWhileReading;
        static Object* s_Dereferenced;
        // Set while a loading fixture lives: the all-classes suites awake
        // this class too, and their records would outlive every test.
        static bool s_RecordAwakes;
    };

    int LoadTestObject::s_DereferenceWhileReading = 0;
    Object* LoadTestObject::s_Dereferenced = nullptr;
    bool LoadTestObject::s_RecordAwakes = false;
}

using PersistentManagerLoadingTestTypes::LoadTestObject;

OZMAR_CLASS_TRAITS(PersistentManagerLoadingTestTypes::LoadTestObject, "PersistentManagerLoadingTestTypes", "LoadTestObject", 990451, kTypeFlagNone)
IMPLEMENT_OBJECT_SERIALIZE(PersistentManagerLoadingTestTypes::LoadTestObject)

template<typename TransferFunction>
void PersistentManagerLoadingTestTypes::LoadTestObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(value, "value");
    if (transfer.IsReading() && s_DereferenceWhileReading != 0)
        s_Dereferenced = ReadObjectFromPersistentManager(s_DereferenceWhileReading);
}

namespace
{
    void RegisterLoadTestTypes()
    {
        RegisterOzmarClass<LoadTestObject>("Core");
    }
    StaticClassRegistration gLoadTestTypes(&RegisterLoadTestTypes);

    const int32_t kLoadTestTypeID = 990451;
    const int32_t kAbstractNamedObjectTypeID = 130; // NamedObject, an abstract class every build registers

    using SerializedFileTestSupport::ByteWriter;
    using PersistentManagerTestSupport::LoadFileBuilder;

    void AddLoadTestObject(LoadFileBuilder& builder, int64_t identifier, int32_t value)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        ByteWriter(bytes, false).Put(value);
        builder.AddObject(identifier, kLoadTestTypeID, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }

    struct LoadingFixture
    {
        LoadingFixture() : manager(kMemManager), install(&manager)
        {
            dynamic_array<int, 0> ids(kMemTempAlloc);
            Object::GetAllInstanceIDs(ids);
            existing.insert(ids.begin(), ids.end());
            LoadTestObject::Awakes().clear();
            LoadTestObject::s_RecordAwakes = true;
        }

        // Every object the test loaded goes, components before game objects.
        ~LoadingFixture()
        {
            LoadTestObject::s_DereferenceWhileReading = 0;
            LoadTestObject::s_Dereferenced = nullptr;
            LoadTestObject::s_RecordAwakes = false;
            // The record lives in engine memory: freed, not only emptied.
            std::vector<LoadTestObject::Awake>().swap(LoadTestObject::Awakes());
            dynamic_array<int, 0> ids(kMemTempAlloc);
            Object::GetAllInstanceIDs(ids);
            for (int pass = 0; pass < 2; ++pass)
            {
                for (int id : ids)
                {
                    Object* object = Object::LookUpInstanceID(id);
                    if (object != nullptr && existing.count(id) == 0 && object->Is<GameObject>() == (pass == 1))
                        DestroySingleObject(object);
                }
            }
        }

        core::string Write(const std::string& name, const LoadFileBuilder& builder)
        {
            const std::string path = folder.Join(name);
            const dynamic_array<uint8_t> bytes = builder.Build();
            CHECK(WriteBytesToFile(bytes.data(), bytes.size(), core::string(path.c_str())));
            return core::string(path.c_str());
        }

        int InstanceIDOf(const core::string& path, int64_t identifier) { return manager.GetInstanceIDFromPathAndFileID(path, identifier); }

        // Objects 1, 2, 3 and 5 of values 10, 20, 30, 50.
        core::string WriteFourObjects(const std::string& name = "objects")
        {
            LoadFileBuilder builder;
            AddLoadTestObject(builder, 1, 10);
            AddLoadTestObject(builder, 2, 20);
            AddLoadTestObject(builder, 3, 30);
            AddLoadTestObject(builder, 5, 50);
            return Write(name, builder);
        }

        size_t NewObjectCount()
        {
            dynamic_array<int, 0> ids(kMemTempAlloc);
            Object::GetAllInstanceIDs(ids);
            size_t count = 0;
            for (int id : ids)
                count += existing.count(id) == 0 ? 1 : 0;
            return count;
        }

        std::vector<int> AwokenInstanceIDs() const
        {
            std::vector<int> ids;
            for (const LoadTestObject::Awake& awake : LoadTestObject::Awakes())
                ids.push_back(awake.instanceID);
            return ids;
        }

        AsyncReadScope readThread;
        ScopedTemporaryFolder folder;
        PathNamePersistentManager manager;
        ScopedIPersistentManager install; // lookups reach this manager
        std::set<int> existing;
    };

    // Answers like an installed manager and counts what reaches it.
    class CallCountingPersistentManager : public IPersistentManager
    {
    public:
        Object* ReadObject(int, AwakeFromLoadMode) override { return Count(); }
        Object* PreallocateObjectThreaded(int, int) override { return Count(); }
        Object* GetPartiallyLoadedObject(int) override { return Count(); }
        bool IsObjectAvailable(int) override { return Count() != nullptr; }
        void InstanceIDToLocalSerializedObjectIdentifier(int, LocalSerializedObjectIdentifier&) override { Count(); }
        void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier&, int&, int) override { Count(); }
        void MakeObjectUnpersistent(int, UnpersistMode) override { Count(); }

        int calls = 0;

    private:
        Object* Count()
        {
            ++calls;
            return nullptr;
        }
    };

    struct ThreadedRead
    {
        PersistentManager* manager;
        int instanceID;
        Object* result;
    };

    void* ReadThreadedOnOtherThread(void* userData)
    {
        ThreadedRead* read = static_cast<ThreadedRead*>(userData);
        read->result = read->manager->ReadObjectThreaded(read->instanceID);
        return nullptr;
    }

    // Another thread holds the activation queue until told to let go.
    struct IntegrationHolder
    {
        PersistentManager* manager;
        std::atomic<bool> held{ false };
        std::atomic<bool> release{ false };
    };

    void* HoldIntegrationMutex(void* userData)
    {
        IntegrationHolder* holder = static_cast<IntegrationHolder*>(userData);
        holder->manager->Lock(PersistentManager::kLockIntegration);
        holder->held.store(true);
        while (!holder->release.load())
            CurrentThread::Yield();
        holder->manager->Unlock(PersistentManager::kLockIntegration);
        return nullptr;
    }

    // The loading thread of the concurrent test: loads the list and feeds
    // the time-sliced queue as each object is read.
    struct BackgroundLoad
    {
        PersistentManager* manager;
        TimeSliceAwakeFromLoadQueue* queue;
        std::vector<int> ids;
        float progress = 0.0f;
        std::atomic<bool> done{ false };
    };

    void AddToTimeSlicedQueue(Object& object, void* userData)
    {
        static_cast<TimeSliceAwakeFromLoadQueue*>(userData)->Add(object);
    }

    void* LoadInBackground(void* userData)
    {
        BackgroundLoad* load = static_cast<BackgroundLoad*>(userData);
        // Half the objects read singly, so that the main thread has finished
        // objects to integrate while the rest are read.
        const size_t half = load->ids.size() / 2;
        LoadProgress progress(&load->progress, 0.9f, float(load->ids.size() - half));
        progress.AddCallback(&AddToTimeSlicedQueue, load->queue);
        for (size_t i = 0; i < half; ++i)
        {
            if (Object* object = load->manager->ReadObjectThreaded(load->ids[i]))
                load->queue->Add(*object);
        }
        load->manager->LoadObjectsThreaded(load->ids.data() + half, int(load->ids.size() - half), progress, true);
        load->manager->ExtractTimeSliceAwakeFromLoadQueue(*load->queue);
        load->done.store(true);
        return nullptr;
    }
}

UNIT_TEST_SUITE(PersistentManagerLoading)
{
    TEST(ReadObjectFromPersistentManager_OfZeroOrNegativeIdentifiers_ReturnsNull_WithoutReachingTheManager)
    {
        CallCountingPersistentManager counting;
        ScopedIPersistentManager install(&counting);
        const int identifiers[] = { 0, -1, -2, -12, INT32_MIN };
        for (int identifier : identifiers)
            CHECK(ReadObjectFromPersistentManager(identifier) == nullptr);
        CHECK_EQUAL(0, counting.calls);
        // A positive identifier does reach it.
        CHECK(ReadObjectFromPersistentManager(2) == nullptr);
        CHECK_EQUAL(1, counting.calls);
    }

    TEST_FIXTURE(LoadingFixture, ReadObject_LoadsIntegratesAndAwakesWithMode3_AndAMissingObjectIsNullWithoutAMessage)
    {
        const core::string path = WriteFourObjects();
        const int id = InstanceIDOf(path, 3);
        Object* object = manager.ReadObject(id, kDefaultAwakeFromLoad);
        CHECK(object != nullptr);
        CHECK(Object::LookUpInstanceID(id) == object);
        CHECK(object->IsPersistent());
        CHECK_EQUAL(30, static_cast<LoadTestObject*>(object)->value);
        CHECK_EQUAL(1, static_cast<LoadTestObject*>(object)->threadedAwakes.load());
        CHECK_EQUAL(1u, LoadTestObject::Awakes().size());
        CHECK_EQUAL(int(kDidLoadFromDisk), LoadTestObject::Awakes()[0].mode);
        CHECK_EQUAL(0u, manager.GetActivationQueueCount());

        // Numbered but not in the file, and a file that does not exist.
        CHECK(manager.ReadObject(InstanceIDOf(path, 4), kDefaultAwakeFromLoad) == nullptr);
        CHECK(manager.ReadObject(InstanceIDOf(core::string(folder.Join("absent").c_str()), 1), kDefaultAwakeFromLoad) == nullptr);
        CHECK(manager.ReadObject(99999, kDefaultAwakeFromLoad) == nullptr);
        CHECK_EQUAL(1u, manager.GetObjectReadCount());
    }

    TEST_FIXTURE(LoadingFixture, ObjectReadByAnotherThread_IsReturnedRegisteredAndAwoken_WithoutASecondRead)
    {
        const core::string path = WriteFourObjects();
        ThreadedRead read = { &manager, InstanceIDOf(path, 2), nullptr };
        Thread thread;
        thread.Run(&ReadThreadedOnOtherThread, &read);
        thread.WaitForExit(false);
        CHECK(read.result != nullptr);
        CHECK(Object::LookUpInstanceID(read.instanceID) == nullptr);
        CHECK(manager.GetPartiallyLoadedObject(read.instanceID) == read.result);
        CHECK(InstanceIDToObjectPartiallyLoadedThreadSafe(read.instanceID, true) == read.result);
        CHECK_EQUAL(1u, manager.GetObjectReadCount());
        CHECK(LoadTestObject::Awakes().empty());

        Object* object = ReadObjectFromPersistentManager(read.instanceID);
        CHECK(object == read.result);
        CHECK(Object::LookUpInstanceID(read.instanceID) == object);
        CHECK_EQUAL(1u, manager.GetObjectReadCount());
        CHECK(AwokenInstanceIDs() == std::vector<int>{ read.instanceID });
        CHECK_EQUAL(int(kDidLoadFromDisk), LoadTestObject::Awakes()[0].mode);
        CHECK_EQUAL(0u, manager.GetActivationQueueCount());
    }

    TEST_FIXTURE(LoadingFixture, FreshIdentifierLoad_GivesFirstPlusTwiceTheLocalIdentifier_AndNonPersistentObjects)
    {
        const core::string path = WriteFourObjects();
        manager.InsertPathNameInternal(path, true);
        const int first = manager.GetRemapper().GetHighestInstanceID() + 2;
        const int64_t fileIDs[] = { 5, 1, 3 };
        int instanceIDs[3] = { -1, -1, -1 };
        LoadProgress progress;
        CHECK_EQUAL(0, manager.LoadFileCompletelyThreaded(path, fileIDs, instanceIDs, 3, kLoadWithFreshIDs, progress));
        CHECK_EQUAL(first + 10, instanceIDs[0]);
        CHECK_EQUAL(first + 2, instanceIDs[1]);
        CHECK_EQUAL(first + 6, instanceIDs[2]);
        // The range is released and never entered the remapper.
        CHECK(!manager.GetRemapper().IsPreallocatedID(instanceIDs[0]));
        CHECK(!manager.GetRemapper().IsInstanceIDMappedToAnything(instanceIDs[0]));
        CHECK_EQUAL(3u, manager.GetActivationQueueCount());

        manager.IntegrateAllThreadedObjects();
        for (int id : instanceIDs)
        {
            Object* object = Object::LookUpInstanceID(id);
            CHECK(object != nullptr);
            if (object != nullptr)
                CHECK(!object->IsPersistent());
        }
        CHECK_EQUAL(50, static_cast<LoadTestObject*>(Object::LookUpInstanceID(instanceIDs[0]))->value);
        // Awoken by ascending identifier, whatever the load order.
        CHECK(AwokenInstanceIDs() == (std::vector<int>{ first + 2, first + 6, first + 10 }));
    }

    TEST_FIXTURE(LoadingFixture, FreshIdentifierLoad_OfUnusableLocalIdentifiers_FailsWithItsError_AndCreatesNothing)
    {
        const struct
        {
            int64_t identifier;
            const char* error;
        } cases[] = {
            { 0, "the file holds the local identifier 0." },
            { -3, "the file holds the local identifier -3." },
            { int64_t(1) << 40, "no identifier range holds its local identifiers up to 1099511627776." },
        };
        int index = 0;
        for (const auto& test : cases)
        {
            LoadFileBuilder builder;
            AddLoadTestObject(builder, 2, 20);
            AddLoadTestObject(builder, test.identifier, 7);
            const core::string path = Write("scene" + std::to_string(index++), builder);
            const int highest = manager.GetRemapper().GetHighestInstanceID();
            const std::string expected = "Could not load '" + std::string(path.c_str()) + "' with fresh instance identifiers: " + test.error;
            ExpectFailureTriggeredByTest(Testing::kExpectFailureError, expected.c_str());
            LoadProgress progress;
            CHECK_EQUAL(1, manager.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, kLoadWithFreshIDs, progress));
            CHECK_EQUAL(0u, manager.GetActivationQueueCount());
            CHECK_EQUAL(0u, manager.GetObjectReadCount());
            CHECK_EQUAL(highest, manager.GetRemapper().GetHighestInstanceID());
            manager.IntegrateAllThreadedObjects();
            CHECK_EQUAL(0u, NewObjectCount());
        }
    }

    TEST_FIXTURE(LoadingFixture, LoadObjects_OfIdentifiersThatAreAllLive_ReadsNoFile)
    {
        const core::string path = WriteFourObjects();
        int ids[] = { InstanceIDOf(path, 1), InstanceIDOf(path, 2) };
        manager.LoadObjects(ids, 2);
        CHECK_EQUAL(2u, manager.GetObjectReadCount());
        CHECK(Object::LookUpInstanceID(ids[0]) != nullptr);
        CHECK(Object::LookUpInstanceID(ids[1]) != nullptr);

        LoadTestObject::Awakes().clear();
        manager.LoadObjects(ids, 2);
        CHECK_EQUAL(2u, manager.GetObjectReadCount());
        CHECK(LoadTestObject::Awakes().empty());
        // The caller's array is left as it was.
        CHECK_EQUAL(InstanceIDOf(path, 1), ids[0]);
    }

    TEST_FIXTURE(LoadingFixture, LoadObjects_OfAGameObject_ReadsTheComponentsItPreallocates_InTheSameCall)
    {
        LoadFileBuilder builder;
        builder.AddGameObject(1, { 2 }, "Root", true);
        builder.AddTransform(2, 1, 3.0f);
        const core::string path = Write("prefab", builder);
        const int gameObjectID = InstanceIDOf(path, 1);
        manager.LoadObjects(&gameObjectID, 1);

        CHECK_EQUAL(2u, manager.GetObjectReadCount());
        CHECK_EQUAL(0u, manager.GetActivationQueueCount());
        GameObject* gameObject = dynamic_cast<GameObject*>(Object::LookUpInstanceID(gameObjectID));
        CHECK(gameObject != nullptr);
        if (gameObject == nullptr)
            return;
        CHECK_EQUAL(1, gameObject->GetComponentCount());
        Object* transform = Object::LookUpInstanceID(InstanceIDOf(path, 2));
        CHECK(transform != nullptr);
        CHECK(gameObject->GetComponentPtrAtIndex(0) == transform);
        // An asset in a file is never active in the hierarchy.
        CHECK(!gameObject->IsActive());
    }

    TEST_FIXTURE(LoadingFixture, GameObjectAndTransformFile_LoadedWithFreshIdentifiers_GivesAnActiveGameObjectWithItsTransformBlock)
    {
        LoadFileBuilder builder;
        builder.AddGameObject(1, { 2 }, "Player", true);
        builder.AddTransform(2, 1, 4.5f);
        const core::string path = Write("level", builder);
        const int64_t fileIDs[] = { 1 };
        int gameObjectID = 0;
        LoadProgress progress;
        CHECK_EQUAL(0, manager.LoadFileCompletelyThreaded(path, fileIDs, &gameObjectID, 1, kLoadWithFreshIDs, progress));
        // The transform was preallocated by the game object and read in the same load.
        CHECK_EQUAL(2u, manager.GetObjectReadCount());
        manager.IntegrateAllThreadedObjects();

        GameObject* gameObject = dynamic_cast<GameObject*>(Object::LookUpInstanceID(gameObjectID));
        CHECK(gameObject != nullptr);
        if (gameObject == nullptr)
            return;
        CHECK_EQUAL("Player", std::string(gameObject->GetName()));
        CHECK(gameObject->IsActive());
        CHECK_EQUAL(1, gameObject->GetComponentCount());
        Transform* transform = dynamic_cast<Transform*>(gameObject->GetComponentPtrAtIndex(0));
        CHECK(transform != nullptr);
        if (transform == nullptr)
            return;
        CHECK_EQUAL(gameObjectID + 2, transform->GetInstanceID());
        CHECK(transform->GetGameObjectPtr() == gameObject);
        CHECK(transform->GetTransformAccessNoSync().hierarchy != nullptr);
        CHECK_CLOSE(4.5f, transform->GetLocalPosition().x, 0.0f);
    }

    TEST_FIXTURE(LoadingFixture, LoadFileCompletely_ReadsEveryObject_AndAFileThatCannotBeOpenedGives1)
    {
        const core::string path = WriteFourObjects();
        CHECK_EQUAL(0, manager.LoadFileCompletely(path));
        CHECK_EQUAL(4u, manager.GetObjectReadCount());
        CHECK(AwokenInstanceIDs()
            == (std::vector<int>{ InstanceIDOf(path, 1), InstanceIDOf(path, 2), InstanceIDOf(path, 3), InstanceIDOf(path, 5) }));
        // Again: every object is live, nothing is read.
        CHECK_EQUAL(0, manager.LoadFileCompletely(path));
        CHECK_EQUAL(4u, manager.GetObjectReadCount());

        CHECK_EQUAL(1, manager.LoadFileCompletely(core::string(folder.Join("missing").c_str())));
    }

    TEST_FIXTURE(LoadingFixture, LoadObjectsThreaded_ReportsProgress_AndCallsTheCallbacksPerObject_WithoutIntegrating)
    {
        const core::string path = WriteFourObjects();
        const int ids[] = { InstanceIDOf(path, 5), 0, InstanceIDOf(path, 1), 77777 };
        float reported = -1.0f;
        LoadProgress progress(&reported, 0.9f, 4.0f);
        std::vector<int> called;
        struct Recorder
        {
            static void Call(Object& object, void* userData) { static_cast<std::vector<int>*>(userData)->push_back(object.GetInstanceID()); }
        };
        progress.AddCallback(&Recorder::Call, &called);
        manager.LoadObjectsThreaded(ids, 4, progress, true);
        CHECK_CLOSE(0.9f, reported, 1e-6f);
        CHECK_EQUAL(4.0f, progress.itemsDone);
        // Sorted by file position.
        CHECK(called == (std::vector<int>{ ids[2], ids[0] }));
        CHECK(Object::LookUpInstanceID(ids[0]) == nullptr);
        CHECK_EQUAL(2u, manager.GetActivationQueueCount());
        manager.IntegrateAllThreadedObjects();
        CHECK(Object::LookUpInstanceID(ids[0]) != nullptr);
    }

    TEST(LoadProgress_OfNoItems_Reports1_AndItemsDoneNeverExceedsItemCount)
    {
        float reported = -1.0f;
        LoadProgress empty(&reported, 0.9f, 0.0f);
        empty.IncrementItemsDone();
        CHECK_EQUAL(1.0f, reported);
        CHECK_EQUAL(0.0f, empty.itemsDone);

        LoadProgress two(&reported, 0.5f, 2.0f);
        two.IncrementItemsDone();
        CHECK_EQUAL(0.25f, reported);
        two.IncrementItemsDone();
        two.IncrementItemsDone();
        CHECK_EQUAL(2.0f, two.itemsDone);
        CHECK_EQUAL(0.5f, reported);

        LoadProgress silent;
        silent.IncrementItemsDone();
        CHECK_EQUAL(0.0f, silent.itemsDone);
    }

    TEST_FIXTURE(LoadingFixture, UnproducibleType_LogsItsClassID_AndTheObjectStaysUnloaded)
    {
        LoadFileBuilder builder;
        builder.AddObject(1, kAbstractNamedObjectTypeID, {});
        const core::string path = Write("abstract", builder);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Could not produce class with ID 130.");
        CHECK(manager.ReadObject(InstanceIDOf(path, 1), kDefaultAwakeFromLoad) == nullptr);
        CHECK_EQUAL(0u, manager.GetActivationQueueCount());
        CHECK_EQUAL(0u, NewObjectCount());
    }

    TEST_FIXTURE(LoadingFixture, DereferenceWhileReading_IsRefusedWithItsError_AndTheReadGoesOn)
    {
        const core::string path = WriteFourObjects();
        LoadTestObject::s_DereferenceWhileReading = InstanceIDOf(path, 2);
        LoadTestObject::s_Dereferenced = reinterpret_cast<Object*>(1);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError,
            "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes may not load objects "
            "either. See stacktrace.)");
        Object* object = ReadObjectFromPersistentManager(InstanceIDOf(path, 1));
        CHECK(object != nullptr);
        CHECK(LoadTestObject::s_Dereferenced == nullptr);
        CHECK(Object::LookUpInstanceID(InstanceIDOf(path, 2)) == nullptr);
        CHECK_EQUAL(1u, manager.GetObjectReadCount());
    }

    TEST_FIXTURE(LoadingFixture, ReloadFromDisk_ReadsTheStoredDataOverTheLiveObject_AndRefusesObjectsWithoutAFile)
    {
        const core::string path = WriteFourObjects();
        LoadTestObject* object = static_cast<LoadTestObject*>(manager.ReadObject(InstanceIDOf(path, 5), kDefaultAwakeFromLoad));
        CHECK(object != nullptr);
        if (object == nullptr)
            return;
        object->value = 0;
        CHECK(manager.ReloadFromDisk(object));
        CHECK_EQUAL(50, object->value);
        CHECK_EQUAL(2, object->threadedAwakes.load());
        CHECK_EQUAL(2u, LoadTestObject::Awakes().size());

        LoadTestObject* runtime = static_cast<LoadTestObject*>(Object::Produce(TypeOf<LoadTestObject>(), TypeOf<LoadTestObject>(), 0, kMemBaseObject,
            kObjectCreationDefault));
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Trying to reload asset from disk that is not stored on disk");
        CHECK(!manager.ReloadFromDisk(runtime));
        DestroySingleObject(runtime);
    }

    TEST_FIXTURE(LoadingFixture, TimeSlicedIntegration_WithAZeroBudget_IntegratesNothing_AndIsFalseUnlessBothQueuesAreEmpty)
    {
        TimeSliceAwakeFromLoadQueue queue(kMemSerialization, &manager);
        CHECK(queue.IntegrateTimeSliced(0));

        const core::string path = WriteFourObjects();
        const int id = InstanceIDOf(path, 1);
        CHECK(manager.ReadObjectThreaded(id) != nullptr);
        manager.ExtractTimeSliceAwakeFromLoadQueue(queue);
        CHECK_EQUAL(1u, queue.GetSyncCommandCount());
        CHECK(!queue.IntegrateTimeSliced(0));
        CHECK(Object::LookUpInstanceID(id) == nullptr);
        CHECK_EQUAL(1u, queue.GetSyncCommandCount());

        CHECK(queue.IntegrateTimeSliced(1000000));
        CHECK(Object::LookUpInstanceID(id) != nullptr);
        CHECK(AwokenInstanceIDs() == std::vector<int>{ id });
    }

    TEST_FIXTURE(LoadingFixture, TimeSlicedIntegration_EndsTheSliceWhileTheActivationQueueIsBusy_AndSkipsIdentifiersIntegratedElsewhere)
    {
        TimeSliceAwakeFromLoadQueue queue(kMemSerialization, &manager);
        const core::string path = WriteFourObjects();
        const int first = InstanceIDOf(path, 1);
        const int second = InstanceIDOf(path, 2);
        CHECK(manager.ReadObjectThreaded(first) != nullptr);
        CHECK(manager.ReadObjectThreaded(second) != nullptr);
        manager.ExtractTimeSliceAwakeFromLoadQueue(queue);
        queue.AddSyncCommand(first); // queued twice: integrated once
        CHECK_EQUAL(3u, queue.GetSyncCommandCount());

        IntegrationHolder holding;
        holding.manager = &manager;
        Thread holder;
        holder.Run(&HoldIntegrationMutex, &holding);
        while (!holding.held.load())
            CurrentThread::Yield();
        CHECK(!queue.IntegrateTimeSliced(1000000));
        CHECK_EQUAL(3u, queue.GetSyncCommandCount());
        holding.release.store(true);
        holder.WaitForExit(false);

        // The first is integrated by a main-thread read before the queue reaches it.
        CHECK(ReadObjectFromPersistentManager(first) != nullptr);
        CHECK(queue.IntegrateTimeSliced(1000000));
        CHECK(AwokenInstanceIDs() == (std::vector<int>{ first, second }));
    }

    TEST_FIXTURE(LoadingFixture, LoadingThreadReads_WhileTheMainThreadIntegratesInTimeSlices)
    {
        LoadFileBuilder builder;
        const int kCount = 200;
        for (int i = 1; i <= kCount; ++i)
            AddLoadTestObject(builder, i, i * 10);
        const core::string path = Write("many", builder);
        TimeSliceAwakeFromLoadQueue queue(kMemSerialization, &manager);
        BackgroundLoad load;
        load.manager = &manager;
        load.queue = &queue;
        for (int i = kCount; i >= 1; --i)
            load.ids.push_back(InstanceIDOf(path, i));

        Thread loader;
        loader.Run(&LoadInBackground, &load);
        for (;;)
        {
            const bool loaderDone = load.done.load();
            const bool drained = queue.IntegrateTimeSliced(1000);
            if (loaderDone && drained)
                break;
        }
        loader.WaitForExit(false);

        CHECK_EQUAL(0u, manager.GetActivationQueueCount());
        CHECK_EQUAL(uint64_t(kCount), manager.GetObjectReadCount());
        CHECK_EQUAL(size_t(kCount), LoadTestObject::Awakes().size());
        for (int i = 1; i <= kCount; ++i)
        {
            const LoadTestObject* object = static_cast<LoadTestObject*>(Object::LookUpInstanceID(InstanceIDOf(path, i)));
            CHECK(object != nullptr);
            if (object != nullptr)
                CHECK_EQUAL(i * 10, object->value);
        }
        CHECK_CLOSE(0.9f, load.progress, 1e-6f);
    }
}

UNIT_TEST_SUITE(AwakeFromLoadQueueOrder)
{
    TEST_FIXTURE(LoadingFixture, Types_GoToTheQueueOfTheirKind_AndCustomQueuesApplyToExactlyTheirType)
    {
        using ObjectProduceTestTypes::Derived;
        using ObjectProduceTestTypes::SubDerived;
        ExecutionOrderManager& executionOrder = GetExecutionOrderManager();
        executionOrder.SetDefaultExecutionOrderFor(TypeOf<Derived>(), 11, 0);
        Object* object = Object::Produce(TypeOf<Object>(), TypeOf<EmptyObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        const struct
        {
            const Ozmar::Type* type;
            int queue;
        } cases[] = {
            { TypeOf<GameObject>(), 1 },
            { TypeOf<Transform>(), 2 },
            { TypeOf<Ozmar::Component>(), 16 },
            { TypeOf<EmptyObject>(), 7 },
            { TypeOf<GlobalGameManager>(), 0 },
            { TypeOf<LoadTestObject>(), 7 },
            { TypeOf<Derived>(), 11 },
            { TypeOf<SubDerived>(), 7 },
        };
        for (const auto& test : cases)
            CHECK_EQUAL(test.queue, AwakeFromLoadQueue::DetermineQueueIndex(test.type, *object));
        executionOrder.SetDefaultExecutionOrderFor(TypeOf<Derived>(), ExecutionOrderManager::kNoCustomAwakeQueue, 0);
        CHECK_EQUAL(7, AwakeFromLoadQueue::DetermineQueueIndex(TypeOf<Derived>(), *object));

        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(object);
        queue.Add(nullptr); // a null component entry: nothing to awake
        CHECK_EQUAL(1u, queue.GetQueueSize(7));
        CHECK(queue.GetItem(7, 0).type == TypeOf<EmptyObject>());
        DestroySingleObject(object);
    }

    TEST_FIXTURE(LoadingFixture, GameObjectQueue_AwakesByAscendingIdentifier_WithoutMessages_AndRestoresTheRestrictions)
    {
        // The test objects stand in for game objects: they record what they see.
        ExecutionOrderManager& executionOrder = GetExecutionOrderManager();
        executionOrder.SetDefaultExecutionOrderFor(TypeOf<LoadTestObject>(), AwakeFromLoadQueue::kGameObjectQueue, 0);
        const ExecutionRestrictions previousValues[] = { kNoRestriction, kNoImmediateDestroy };
        for (ExecutionRestrictions previousValue : previousValues)
        {
            Object* objects[3];
            for (Object*& object : objects)
                object = Object::Produce(TypeOf<LoadTestObject>(), TypeOf<LoadTestObject>(), 0, kMemBaseObject, kObjectCreationDefault);
            GameObject* gameObject = static_cast<GameObject*>(Object::Produce(TypeOf<GameObject>(), TypeOf<GameObject>(), 0, kMemBaseObject,
                kObjectCreationDefault));
            AwakeFromLoadQueue queue(kMemTempAlloc);
            queue.Add(objects[0]);
            queue.Add(objects[2]);
            queue.Add(gameObject);
            queue.Add(objects[1]);
            CHECK_EQUAL(4u, queue.GetQueueSize(AwakeFromLoadQueue::kGameObjectQueue));
            LoadTestObject::Awakes().clear();

            const ExecutionRestrictions saved = SetExecutionRestrictions(previousValue);
            queue.PersistentManagerAwakeFromLoad();
            CHECK_EQUAL(uint32_t(previousValue), uint32_t(GetExecutionRestrictions()));
            SetExecutionRestrictions(saved);

            // Runtime identifiers count down: the last made is the smallest.
            CHECK(AwokenInstanceIDs() == (std::vector<int>{ objects[2]->GetInstanceID(), objects[1]->GetInstanceID(), objects[0]->GetInstanceID() }));
            for (const LoadTestObject::Awake& awake : LoadTestObject::Awakes())
            {
                CHECK_EQUAL(uint32_t(kNoSendMessage), awake.restrictions);
                CHECK_EQUAL(int(kDidLoadFromDisk), awake.mode);
            }
            DestroySingleObject(gameObject);
            for (Object* object : objects)
                DestroySingleObject(object);
        }
        executionOrder.SetDefaultExecutionOrderFor(TypeOf<LoadTestObject>(), ExecutionOrderManager::kNoCustomAwakeQueue, 0);
    }

    TEST_FIXTURE(LoadingFixture, ItemWhoseObjectWasDestroyedBeforeItsAwake_IsSkipped)
    {
        Object* kept = Object::Produce(TypeOf<LoadTestObject>(), TypeOf<LoadTestObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        Object* destroyed = Object::Produce(TypeOf<LoadTestObject>(), TypeOf<LoadTestObject>(), 0, kMemBaseObject, kObjectCreationDefault);
        AwakeFromLoadQueue queue(kMemTempAlloc);
        queue.Add(destroyed);
        queue.Add(kept);
        DestroySingleObject(destroyed);
        queue.PersistentManagerAwakeFromLoad();
        CHECK(AwokenInstanceIDs() == std::vector<int>{ kept->GetInstanceID() });
        DestroySingleObject(kept);
    }
}
