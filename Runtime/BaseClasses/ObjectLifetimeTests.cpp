#include "Runtime/Testing/Testing.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/Profiler/MemoryProfiler.h"

#include <string>
#include <vector>

// A class that records its life: what ran in which order, and blocks it
// allocates with its own label while constructed, reset and awoken.
namespace ObjectLifetimeTestTypes
{
    class Recorder : public Object
    {
        DECLARE_OBJECT_CLASS(Recorder, Object)
    public:
        static const size_t kBlockSize = 96;

        Recorder(MemLabelId label, ObjectCreationMode mode)
            : Object(label, mode)
        {
            m_Blocks[0] = Allocate();
            Log("construct;");
        }
        ~Recorder() override
        {
            for (void* block : m_Blocks)
                free_alloc_internal(block, BlockLabel());
            Log("destruct;");
        }
        void Reset() override
        {
            if (m_Blocks[1] == nullptr)
                m_Blocks[1] = Allocate();
            Log("reset;");
        }
        void AwakeFromLoad(AwakeFromLoadMode mode) override
        {
            if (m_Blocks[2] == nullptr)
                m_Blocks[2] = Allocate();
            Log("awake" + std::to_string(int(mode)) + ";");
        }
        void MainThreadCleanup() override
        {
            Log("cleanup(" + std::string(LookUpInstanceID(GetInstanceID()) == this ? "in map" : "gone") + ");");
        }

        // Records what the recorders do while it lives. Nothing is kept
        // without one: the all-classes suites make recorders too.
        class LogScope
        {
        public:
            LogScope() { s_Log = &m_Text; }
            ~LogScope() { s_Log = nullptr; }
            const std::string& Text() const { return m_Text; }
            void Clear() { m_Text.clear(); }

            LogScope(const LogScope&) = delete;
            LogScope& operator=(const LogScope&) = delete;

        private:
            std::string m_Text;
        };

    private:
        static void Log(const std::string& text)
        {
            if (s_Log != nullptr)
                *s_Log += text;
        }

        static std::string* s_Log;

        // With no root of its own: the current root is charged.
        void* Allocate()
        {
            return malloc_internal(kBlockSize, 16, BlockLabel(), kAllocateOptionNone, __FILE__, __LINE__);
        }
        // Freed under the label they were counted under, whatever label the
        // object itself was made with.
        static MemLabelId BlockLabel() { return MemLabelId(kMemBaseObjectId, AllocationRootWithSalt::kNoRoot); }

        void* m_Blocks[3] = {};
    };

    std::string* Recorder::s_Log = nullptr;

    class AbstractBase : public Object
    {
        DECLARE_OBJECT_CLASS(AbstractBase, Object)
    public:
        AbstractBase(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(ObjectLifetimeTestTypes::Recorder, "ObjectLifetimeTestTypes", "Recorder", 990101, kTypeFlagNone)
OZMAR_CLASS_TRAITS(ObjectLifetimeTestTypes::AbstractBase, "ObjectLifetimeTestTypes", "AbstractBase", 990102, kTypeFlagAbstract)

namespace
{
    using namespace ObjectLifetimeTestTypes;
    using ObjectProduceTestTypes::Derived;

    void RegisterObjectLifetimeTestTypes()
    {
        RegisterOzmarClass<Recorder>("Core");
        RegisterOzmarClass<AbstractBase>("Core");
    }

    StaticClassRegistration gObjectLifetimeTestTypes(&RegisterObjectLifetimeTestTypes);

    // Records the unpersist requests; knows nothing else.
    struct UnpersistRecorder : IPersistentManager
    {
        Object* ReadObject(int, AwakeFromLoadMode) override { return nullptr; }
        Object* PreallocateObjectThreaded(int, int) override { return nullptr; }
        Object* GetPartiallyLoadedObject(int) override { return nullptr; }
        bool IsObjectAvailable(int) override { return false; }
        void InstanceIDToLocalSerializedObjectIdentifier(int, LocalSerializedObjectIdentifier&) override {}
        void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier&, int&, int) override {}
        void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override
        {
            requests.push_back(std::to_string(instanceID) + ":" + std::to_string(int(mode)));
        }

        std::vector<std::string> requests;
    };

    struct PersistenceFixture
    {
        PersistenceFixture() : install(&manager) {}

        UnpersistRecorder manager;
        ScopedIPersistentManager install;
    };

    struct EventRecord
    {
        int calls = 0;
        int code = -1;
        bool inMapWhenCalled = false;
    };

    void RecordEvent(void* userData, void* sender, int code)
    {
        EventRecord* record = static_cast<EventRecord*>(userData);
        ++record->calls;
        record->code = code;
        Object* object = static_cast<Object*>(sender);
        record->inMapWhenCalled = Object::LookUpInstanceID(object->GetInstanceID()) == object;
    }

    uint64_t RootSize(const MemLabelId& label)
    {
        const AllocationRootReference* root = MemoryProfiler::s_MemoryProfiler->LookupRootReference(label.GetRootReference());
        return root != nullptr ? root->m_AccumulatedSize.load() : 0;
    }
}

UNIT_TEST_SUITE(ObjectLifetime)
{
    TEST(Produce_NullOrAbstractType_ReturnsNull_AndRegistersNothing)
    {
        const size_t before = Object::GetRegisteredObjectCount();
        const Ozmar::Type* types[] = { nullptr, TypeOf<AbstractBase>(), TypeOf<Object>() };
        for (const Ozmar::Type* type : types)
            CHECK_NULL(Object::Produce(TypeOf<Object>(), type, 0, kMemBaseObject, kObjectCreationDefault));
        CHECK_NULL(TypeOf<AbstractBase>()->GetFactory()(kMemBaseObject, kObjectCreationDefault));
        CHECK_NULL(TypeOf<Object>()->GetFactory());
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
    }

    TEST(Produce_OutsideTheTargetType_IsResetDestroyed_AndLeavesNothingInTheMap)
    {
        Recorder::LogScope log;
        const size_t before = Object::GetRegisteredObjectCount();
        const int id = AllocateNextLowestInstanceID();
        CHECK_NULL(Object::Produce(TypeOf<Derived>(), TypeOf<Recorder>(), id, kMemBaseObject, kObjectCreationDefault));
        CHECK_NULL(Object::LookUpInstanceID(id));
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
        CHECK_EQUAL("construct;reset;cleanup(gone);destruct;", log.Text());
    }

    TEST(Produce_WithAGivenIdentifier_RegistersItUnlessALoadingThreadProducesIt)
    {
        struct Case
        {
            ObjectCreationMode mode;
            bool lockHeld;
            bool inMap;
        };
        const Case cases[] = {
            { kObjectCreationDefault, false, true },
            { kObjectCreationFromLoadingThread, false, false },
            { kObjectCreationLockHeld, true, true },
        };
        for (const Case& c : cases)
        {
            const int id = AllocateNextLowestInstanceID();
            if (c.lockHeld)
                LockObjectCreation();
            Object* object = Object::Produce(TypeOf<Object>(), TypeOf<Derived>(), id, kMemBaseObject, c.mode);
            if (c.lockHeld)
                UnlockObjectCreation();
            CHECK_NOT_NULL(object);
            CHECK_EQUAL(id, object->GetInstanceID());
            CHECK_EQUAL(TypeOf<Derived>()->GetRuntimeTypeIndex(), object->GetCachedTypeIndex());
            CHECK_EQUAL(c.inMap, Object::LookUpInstanceID(id) == object);
            if (!c.inMap)
                Object::RegisterInstanceID(object); // as the loader does later
            DestroySingleObject(object);
            CHECK_NULL(Object::LookUpInstanceID(id));
        }
    }

    TEST(Produce_WithoutAnIdentifier_DrawsANegativeEvenOne_InEveryMode)
    {
        const ObjectCreationMode modes[] = { kObjectCreationDefault, kObjectCreationFromLoadingThread, kObjectCreationLockHeld };
        for (ObjectCreationMode mode : modes)
        {
            ObjectCreationLockScope lock;
            Object* object = Object::Produce(TypeOf<Object>(), TypeOf<Derived>(), 0, kMemBaseObject, mode);
            CHECK(object->GetInstanceID() < 0 && object->GetInstanceID() % 2 == 0);
            CHECK_EQUAL(object, Object::LookUpInstanceID(object->GetInstanceID()));
            delete_object_internal(object);
        }
    }

    TEST(CreateObjectFromCode_RegistersANegativeEvenIdentifier_AndResetsBeforeAwake)
    {
        Recorder::LogScope log;
        Recorder* object = CreateObjectFromCode<Recorder>(kDefaultAwakeFromLoad);
        CHECK_EQUAL("construct;reset;awake0;", log.Text());
        CHECK(object->GetInstanceID() < 0 && object->GetInstanceID() % 2 == 0);
        CHECK_EQUAL(object, Object::LookUpInstanceID(object->GetInstanceID()));
        CHECK_EQUAL(TypeOf<Recorder>(), object->GetRuntimeType());
        log.Clear();
        DestroySingleObject(object);
        CHECK_EQUAL("cleanup(gone);destruct;", log.Text());
    }

    TEST(CreateObjectFromCode_ChargesTheObjectsOwnRoot_NotTheCallersOpenRoot)
    {
        CHECK_NOT_NULL(MemoryProfiler::s_MemoryProfiler);
        if (MemoryProfiler::s_MemoryProfiler == nullptr)
            return;
        // The caller's open root: a block of its own, pushed while the object is made.
        NewWithLabelConstructor<uint64_t> caller(kMemTest, 8, "Tests", "CallerRoot", __FILE__, __LINE__);
        const uint64_t callerBefore = RootSize(caller.GetLabel());
        Recorder* made = CreateObjectFromCode<Recorder>();
        Object* produced = Object::Produce(TypeOf<Object>(), TypeOf<Recorder>(), 0, kMemBaseObject, kObjectCreationDefault);
        const uint64_t callerAfter = RootSize(caller.GetLabel());
        if (caller.HasPushedRoot())
            pop_allocation_root();
        CHECK_EQUAL(callerBefore, callerAfter);
        CHECK(made->GetMemoryLabel().HasRootReference());
        // The object itself and its three blocks.
        CHECK(RootSize(made->GetMemoryLabel()) >= sizeof(Recorder) + 3 * Recorder::kBlockSize);
        // Produced: its constructor's block only (not reset or awoken yet).
        CHECK(RootSize(produced->GetMemoryLabel()) >= sizeof(Recorder) + Recorder::kBlockSize);
        CHECK(RootSize(produced->GetMemoryLabel()) < sizeof(Recorder) + 2 * Recorder::kBlockSize);
        DestroySingleObject(made);
        DestroySingleObject(produced);
        free_alloc_internal(caller.GetMemory(), caller.GetLabel());
    }

    TEST(Deletion_CallsEachEventCallbackOnceWithCode2_BeforeTheObjectLeavesTheMap)
    {
        EventRecord first;
        EventRecord second;
        Object* object = CreateObjectFromCode<Derived>();
        object->AddEvent(&RecordEvent, &first);
        object->AddEvent(&RecordEvent, &second);
        DestroySingleObject(object);
        const EventRecord* records[] = { &first, &second };
        for (const EventRecord* record : records)
        {
            CHECK_EQUAL(1, record->calls);
            CHECK_EQUAL(2, record->code);
            CHECK(record->inMapWhenCalled);
        }
    }

    TEST_FIXTURE(PersistenceFixture, Destruction_ReachesThePersistentManagerWithItsMode)
    {
        struct Case
        {
            const char* name;
            bool persistent;
            int mode; // expected unpersist mode, -1 for none
        };
        const Case cases[] = {
            { "DestroySingleObject", true, 1 },
            { "DestroySingleObject", false, -1 },
            { "UnloadObject", true, -1 },
            { "DestroyWithoutLoading(true)", true, 0 },
            { "DestroyWithoutLoading(false)", true, -1 },
        };
        for (const Case& c : cases)
        {
            manager.requests.clear();
            Object* object = CreateObjectFromCode<Derived>();
            const int id = object->GetInstanceID();
            object->SetIsPersistent(c.persistent);
            const std::string name = c.name;
            if (name == "DestroySingleObject")
                DestroySingleObject(object);
            else if (name == "UnloadObject")
                UnloadObject(object);
            else
                DestroyWithoutLoadingButDontDestroyFromFile(id, name == "DestroyWithoutLoading(true)");
            CHECK_NULL(Object::LookUpInstanceID(id));
            const std::vector<std::string> expected =
                c.mode < 0 ? std::vector<std::string>() : std::vector<std::string>{ std::to_string(id) + ":" + std::to_string(c.mode) };
            CHECK(expected == manager.requests);
        }
    }

    TEST_FIXTURE(PersistenceFixture, DestroyWithoutLoading_OfAnIdentifierWithNoLiveObject_OnlyUnpersists)
    {
        DestroyWithoutLoadingButDontDestroyFromFile(4242, true);
        CHECK_EQUAL(1u, manager.requests.size());
        DestroySingleObject(nullptr);
        UnloadObject(nullptr);
        delete_object_internal(nullptr);
        CHECK_EQUAL(1u, manager.requests.size());
    }
}
