#include "Runtime/Testing/Testing.h"

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/Attribute.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectProduceTestTypes.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Profiler/MemoryProfilerStats.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <algorithm>
#include <set>
#include <string.h>
#include <vector>

// A small class tree registered in the test build: Base, then its children
// Zeta and Alpha, registered in that order.
namespace BaseObjectTestTypes
{
    class Base : public Object
    {
        DECLARE_OBJECT_CLASS(Base, Object)
    public:
        Base(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    };

    class Zeta : public Base
    {
        DECLARE_OBJECT_CLASS(Zeta, Base)
    public:
        Zeta(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    };

    class Alpha : public Base
    {
        DECLARE_OBJECT_CLASS(Alpha, Base)
    public:
        Alpha(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    };
}

OZMAR_CLASS_TRAITS(BaseObjectTestTypes::Base, "BaseObjectTestTypes", "Base", 990001, kTypeFlagAbstract)
OZMAR_CLASS_TRAITS(BaseObjectTestTypes::Zeta, "BaseObjectTestTypes", "Zeta", 990002, kTypeFlagNone)
OZMAR_CLASS_TRAITS(BaseObjectTestTypes::Alpha, "BaseObjectTestTypes", "Alpha", 990003, kTypeFlagNone)

namespace
{
    using namespace BaseObjectTestTypes;

    void RegisterBaseObjectTestTypes()
    {
        RegisterOzmarClass<Base>("Core");
        RegisterOzmarClass<Zeta>("Core");
        RegisterOzmarClass<Alpha>("Core");
    }

    StaticClassRegistration gBaseObjectTestTypes(&RegisterBaseObjectTestTypes);

    template<typename T>
    T* NewUnregistered()
    {
        return OZMAR_NEW(T, kMemBaseObject)(kMemBaseObject, kObjectCreationDefault);
    }

    // Objects the test registered; removed from the registry and freed at the end.
    struct ObjectFixture
    {
        template<typename T>
        T* NewRegistered()
        {
            T* object = NewUnregistered<T>();
            Object::AllocateAndAssignInstanceID(object);
            objects.push_back(object);
            return object;
        }

        ~ObjectFixture()
        {
            ObjectCreationLockScope lock;
            for (Object* object : objects)
            {
                Object::EraseObjectFromMap(object);
                OZMAR_DELETE(object, kMemBaseObject);
            }
        }

        std::vector<Object*> objects;
    };

    // Counts every call that reaches the persistent manager.
    struct CountingPersistentManager : IPersistentManager
    {
        Object* ReadObject(int, AwakeFromLoadMode) override { ++calls; return nullptr; }
        Object* PreallocateObjectThreaded(int, int) override { ++calls; return nullptr; }
        Object* GetPartiallyLoadedObject(int) override { ++calls; return nullptr; }
        bool IsObjectAvailable(int) override { ++calls; return false; }
        void InstanceIDToLocalSerializedObjectIdentifier(int, LocalSerializedObjectIdentifier&) override { ++calls; }
        void LocalSerializedObjectIdentifierToInstanceID(const LocalSerializedObjectIdentifier&, int&, int) override { ++calls; }
        void MakeObjectUnpersistent(int, UnpersistMode) override { ++calls; }

        int calls = 0;
    };

    struct PersistentManagerFixture : ObjectFixture
    {
        PersistentManagerFixture() : install(&manager) {}

        CountingPersistentManager manager;
        ScopedIPersistentManager install;
    };

    // A scripting runtime of one wrapper: records what reaches it.
    struct ScriptingDouble
    {
        static ScriptingBackendNativeGCHandle Acquire(ScriptingObjectPtr, ScriptingGCHandleWeakness) { return ++s->acquired; }
        static void Release(ScriptingBackendNativeGCHandle handle) { s->released = handle; }
        static ScriptingObjectPtr Resolve(ScriptingBackendNativeGCHandle) { return s->wrapper; }
        static void SetCachedPtr(ScriptingObjectPtr, void* native) { s->cachedPtr = native; }

        ScriptingDouble()
        {
            s = this;
            SetScriptingGCHandleBackend(&backend);
        }
        ~ScriptingDouble()
        {
            SetScriptingGCHandleBackend(nullptr);
            s = nullptr;
        }

        ScriptingGCHandleBackend backend = { &Acquire, &Release, &Resolve, &SetCachedPtr };
        ScriptingObjectPtr wrapper = reinterpret_cast<ScriptingObjectPtr::ReferencedType*>(0x1000);
        ScriptingBackendNativeGCHandle acquired = 0;
        ScriptingBackendNativeGCHandle released = 0;
        void* cachedPtr = reinterpret_cast<void*>(0x2000);
        static ScriptingDouble* s;
    };

    ScriptingDouble* ScriptingDouble::s = nullptr;

    const int kThreadCount = 8;

    template<typename Work>
    void RunOnThreads(Work& work)
    {
        Thread threads[kThreadCount];
        for (int i = 0; i < kThreadCount; ++i)
            threads[i].Run([](void* data) -> void* { (*static_cast<Work*>(data))(); return nullptr; }, &work);
        for (int i = 0; i < kThreadCount; ++i)
            threads[i].WaitForExit(false);
    }

    void RegisterTwoClassesWithOneIdentifier(void*)
    {
        // The test runner's handler would keep the record from the console.
        SetLogEntryHandler(nullptr);
        RTTI::RuntimeTypeArray runtimeTypes;
        TypeManager manager(runtimeTypes);
        RTTI first;
        RTTI second;
        manager.RegisterNonObjectType(4242, &first, "FirstClass", "");
        manager.RegisterNonObjectType(4242, &second, "SecondClass", "");
    }

    void NumberTooManyTypes(void*)
    {
        SetLogEntryHandler(nullptr);
        static RTTI::RuntimeTypeArray runtimeTypes;
        static RTTI records[kMaxRuntimeTypeCount + 1];
        static char names[kMaxRuntimeTypeCount + 1][16];
        TypeManager manager(runtimeTypes);
        for (uint32_t i = 0; i <= kMaxRuntimeTypeCount; ++i)
        {
            snprintf(names[i], sizeof(names[i]), "Type%u", i);
            manager.RegisterNonObjectType(int(i) + 1, &records[i], names[i], "");
        }
        manager.InitializeAllTypes();
        printf("numbered\n");
    }
}

UNIT_TEST_SUITE(ObjectRegistry)
{
    TEST(InstanceIDCounter_DrawsMinus12ThenMinus14_AndEvenNegativeIdentifiersFromEightThreads)
    {
        InstanceIDCounter counter;
        CHECK_EQUAL(-12, counter.Next());
        CHECK_EQUAL(-14, counter.Next());

        struct Draw
        {
            InstanceIDCounter counter;
            std::atomic<int> slot{ 0 };
            int drawn[kThreadCount * 1000];
            void operator()()
            {
                for (int i = 0; i < 1000; ++i)
                    drawn[slot.fetch_add(1)] = counter.Next();
            }
        };
        Draw* draw = new Draw();
        RunOnThreads(*draw);
        std::sort(draw->drawn, draw->drawn + kThreadCount * 1000);
        // Every value from -12 down, each once.
        for (int i = 0; i < kThreadCount * 1000; ++i)
            CHECK_EQUAL(-12 - 2 * (kThreadCount * 1000 - 1 - i), draw->drawn[i]);
        delete draw;

        const int first = AllocateNextLowestInstanceID();
        CHECK(first < 0 && first % 2 == 0);
        CHECK_EQUAL(first - 2, AllocateNextLowestInstanceID());
    }

    TEST(Header_OfAFreshObject_HoldsUncalculatedTypeIndex_AndHideFlagsKeepOnlySevenBits)
    {
        Alpha* object = NewUnregistered<Alpha>();
        CHECK_EQUAL(0x7FFu, object->GetHeaderWord() >> 21);
        CHECK_EQUAL(0, object->GetInstanceID());
        CHECK_EQUAL(-1, object->GetMemoryStatisticsIndex());
        CHECK_EQUAL(uint32_t(kMemBaseObjectId) & 0xFFFu, object->GetHeaderWord() & 0xFFFu);
        CHECK(object->GetEventListHead() == nullptr);
        CHECK(object->GetCachedScriptingObject() == nullptr);

        object->SetHideFlags(Object::HideFlags(200));
        CHECK_EQUAL(72u, (object->GetHeaderWord() >> 13) & 0x7Fu);
        CHECK_EQUAL(0u, (object->GetHeaderWord() >> 20) & 1u);
        CHECK_EQUAL(0x7FFu, object->GetHeaderWord() >> 21);
        CHECK(!IsEditorOnlyObject(*object));
        object->SetIsPersistent(true);
        object->SetHideFlags(Object::HideFlags(200));
        CHECK_EQUAL(1u, (object->GetHeaderWord() >> 20) & 1u);
        CHECK_EQUAL(0x7FFu, object->GetHeaderWord() >> 21);
        object->SetIsPersistent(false);

        Object::CalculateCachedTypeIndex(object);
        CHECK_EQUAL(TypeOf<Alpha>()->GetRuntimeTypeIndex(), object->GetCachedTypeIndex());
        CHECK_EQUAL(TypeOf<Alpha>(), object->GetRuntimeType());
        CHECK_EQUAL(72u, (object->GetHeaderWord() >> 13) & 0x7Fu);
        object->SetHideFlags(Object::kEditorOnlyHideFlag);
        CHECK(IsEditorOnlyObject(*object));
        CHECK(object->Is<Base>());
        CHECK(!object->Is<Zeta>());
        OZMAR_DELETE(object, kMemBaseObject);
    }

    TEST(Numbering_OrdersChildrenByName_WhateverTheRegistrationOrder)
    {
        const uint32_t base = TypeOf<Base>()->GetRuntimeTypeIndex();
        CHECK_EQUAL(base + 1, TypeOf<Alpha>()->GetRuntimeTypeIndex());
        CHECK_EQUAL(base + 2, TypeOf<Zeta>()->GetRuntimeTypeIndex());
        CHECK_EQUAL(3u, TypeOf<Base>()->GetDescendantCount());
        CHECK_EQUAL(0u, TypeOf<Object>()->GetRuntimeTypeIndex());
        CHECK_EQUAL("BaseObjectTestTypes::Alpha", TypeOf<Alpha>()->GetFullName());
        CHECK_EQUAL(int(sizeof(Alpha)), TypeOf<Alpha>()->GetSize());
        CHECK(TypeOf<Base>()->IsAbstract());
    }

    TEST(FindTypeByName_IgnoresCaseOnlyWhenAsked)
    {
        CHECK_EQUAL(TypeOf<Object>(), Ozmar::Type::FindTypeByName("OBJECT", kCaseInsensitive));
        CHECK_EQUAL(static_cast<const Ozmar::Type*>(nullptr), Ozmar::Type::FindTypeByName("OBJECT", kCaseSensitive));
        CHECK_EQUAL(TypeOf<int>(), Ozmar::Type::FindTypeByName("int"));
        CHECK_EQUAL(TypeOf<Zeta>(), Ozmar::Type::FindTypeByPersistentTypeID(990002));
    }

    TEST(DeserializationStub_RequestedFromEightThreads_IsOneUnregisteredRecord)
    {
        struct Request
        {
            const Ozmar::Type* stubs[kThreadCount] = {};
            std::atomic<int> slot{ 0 };
            void operator()() { stubs[slot.fetch_add(1)] = Ozmar::Type::GetDeserializationStubForPersistentTypeID(987654); }
        } request;
        RunOnThreads(request);
        for (int i = 0; i < kThreadCount; ++i)
            CHECK_EQUAL(request.stubs[0], request.stubs[i]);
        CHECK_EQUAL("[UNREGISTERED]", request.stubs[0]->GetFullName());
        CHECK_EQUAL(987654, request.stubs[0]->GetPersistentTypeID());
        CHECK_EQUAL(static_cast<const Ozmar::Type*>(nullptr), Ozmar::Type::FindTypeByPersistentTypeID(987654));
    }

    TEST(RegisterType_TwoClassesWithOneIdentifier_IsFatalAndNamesBoth)
    {
        const ChildProcessResult child = RunInChildProcess(RegisterTwoClassesWithOneIdentifier, nullptr);
        CHECK(child.signaled);
        CHECK(child.output.find("ClassID 4242 (SecondClass) conflicts with that of another class (FirstClass). Please resolve the conflict.")
            != std::string::npos);
    }

    TEST(InitializeAllTypes_WithMoreTypesThanTheTypeTable_IsFatal)
    {
        const ChildProcessResult child = RunInChildProcess(NumberTooManyTypes, nullptr);
        CHECK(child.signaled);
        CHECK(child.output.find("1025 non-stripped types are registered, but at most 1024 can be numbered") != std::string::npos);
        CHECK(child.output.find("numbered\n") == std::string::npos);
    }

    TEST_FIXTURE(ObjectFixture, FindObjectsOfType_ReturnsDerivedTypesAscendingByIdentifier)
    {
        Zeta* zeta1 = NewRegistered<Zeta>();
        Alpha* alpha1 = NewRegistered<Alpha>();
        Zeta* zeta2 = NewRegistered<Zeta>();
        Alpha* alpha2 = NewRegistered<Alpha>();

        dynamic_array<Object*> found(kMemTempAlloc);
        Object::FindObjectsOfType(TypeOf<Base>(), found, true);
        CHECK_EQUAL(4, found.size());
        if (found.size() == 4)
        {
            // Identifiers fall with each draw, so the newest comes first.
            CHECK_EQUAL(alpha2, found[0]);
            CHECK_EQUAL(zeta2, found[1]);
            CHECK_EQUAL(alpha1, found[2]);
            CHECK_EQUAL(zeta1, found[3]);
        }

        dynamic_array<int> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(TypeOf<Zeta>(), ids, true);
        CHECK_EQUAL(2, ids.size());
        if (ids.size() == 2)
        {
            CHECK_EQUAL(zeta2->GetInstanceID(), ids[0]);
            CHECK_EQUAL(zeta1->GetInstanceID(), ids[1]);
        }

        ids.resize_uninitialized(0);
        Object::FindInstanceIDsOfTypes(ids, TypeOf<Zeta>(), TypeOf<Base>(), static_cast<const Ozmar::Type*>(nullptr));
        std::sort(ids.begin(), ids.end());
        CHECK_EQUAL(4, ids.size());
        CHECK(std::adjacent_find(ids.begin(), ids.end()) == ids.end());

        found.resize_uninitialized(0);
        found.push_back(zeta1);
        Object::FindObjectsOfType(nullptr, found, true);
        CHECK_EQUAL(1, found.size());
    }

    TEST_FIXTURE(ObjectFixture, Registration_MapsIdentifierToObject_AndCountsItByTypeAndPersistence)
    {
        MemoryProfilerStats* stats = GetMemoryProfilerStats();
        CHECK_NOT_NULL(stats);
        if (stats == nullptr)
            return;
        const uint32_t alphaIndex = TypeOf<Alpha>()->GetRuntimeTypeIndex();
        const int32_t alphasBefore = stats->GetObjectCountOfType(alphaIndex);
        const int32_t dynamicBefore = stats->GetDynamicObjectCount();
        const int32_t persistentBefore = stats->GetPersistentObjectCount();

        Alpha* alpha = NewRegistered<Alpha>();
        CHECK_EQUAL(alpha, Object::LookUpInstanceID(alpha->GetInstanceID()));
        CHECK_EQUAL(TypeOf<Alpha>(), alpha->GetRuntimeType());
        CHECK_EQUAL(alphasBefore + 1, stats->GetObjectCountOfType(alphaIndex));
        CHECK_EQUAL(dynamicBefore + 1, stats->GetDynamicObjectCount());

        alpha->SetIsPersistent(true);
        CHECK(alpha->IsPersistent());
        CHECK_EQUAL(dynamicBefore, stats->GetDynamicObjectCount());
        CHECK_EQUAL(persistentBefore + 1, stats->GetPersistentObjectCount());
        alpha->SetIsPersistent(false);
        CHECK_EQUAL(dynamicBefore + 1, stats->GetDynamicObjectCount());

        {
            // A second object with a taken identifier leaves the map's entry as it was.
            Alpha* twin = NewUnregistered<Alpha>();
            twin->SetInstanceID(alpha->GetInstanceID());
            ObjectCreationLockScope lock;
            Object::RegisterInstanceIDNoLock(twin);
            CHECK_EQUAL(alpha, Object::LookUpInstanceID(alpha->GetInstanceID()));
            Object::EraseObjectFromMap(twin);
            CHECK_EQUAL(alpha, Object::LookUpInstanceID(alpha->GetInstanceID()));
            OZMAR_DELETE(twin, kMemBaseObject);
        }
        CHECK_EQUAL(alphasBefore + 1, stats->GetObjectCountOfType(alphaIndex));
        CHECK(static_cast<const void*>(reinterpret_cast<const char*>(alpha) + Object::GetOffsetOfInstanceIdMember()) != nullptr);
        CHECK_EQUAL(alpha->GetInstanceID(), *reinterpret_cast<const int*>(reinterpret_cast<const char*>(alpha) + Object::GetOffsetOfInstanceIdMember()));
    }

    TEST_FIXTURE(ObjectFixture, CheckInstanceIDsLoaded_LeavesOnlyNeverRegisteredIdentifiers)
    {
        Zeta* zeta = NewRegistered<Zeta>();
        const int neverRegistered = AllocateNextLowestInstanceID();
        int ids[] = { zeta->GetInstanceID(), neverRegistered };
        Object::CheckInstanceIDsLoaded(ids, 2);
        CHECK_EQUAL(0, ids[0]);
        CHECK_EQUAL(neverRegistered, ids[1]);
    }

    TEST_FIXTURE(PersistentManagerFixture, Lookups_AskThePersistentManagerOnlyForIdentifiersOfFiles)
    {
        CHECK(ReadObjectFromPersistentManager(0) == nullptr);
        CHECK(ReadObjectFromPersistentManager(-12) == nullptr);
        CHECK_EQUAL(0, manager.calls);

        Zeta* zeta = NewRegistered<Zeta>();
        CHECK_EQUAL(zeta, PreallocateObjectFromPersistentManager(zeta->GetInstanceID(), false));
        CHECK_EQUAL(zeta, InstanceIDToObjectPartiallyLoadedThreadSafe(zeta->GetInstanceID(), true));
        CHECK(IsObjectAvailable(zeta->GetInstanceID()));
        CHECK(PreallocateObjectFromPersistentManager(0, false) == nullptr);
        CHECK_EQUAL(0, manager.calls);

        CHECK(ReadObjectFromPersistentManager(5) == nullptr);
        CHECK(!IsObjectAvailable(5));
        CHECK_EQUAL(2, manager.calls);
    }

    TEST(Lookups_WithoutAPersistentManager_AnswerNothingLoadable)
    {
        ScopedIPersistentManager none(nullptr);
        CHECK(ReadObjectFromPersistentManager(5) == nullptr);
        CHECK(PreallocateObjectFromPersistentManager(5, true) == nullptr);
        CHECK(InstanceIDToObjectPartiallyLoadedThreadSafe(5, true) == nullptr);
        CHECK(!IsObjectAvailable(5));
        LocalSerializedObjectIdentifier identifier;
        identifier.localSerializedFileIndex = 3;
        InstanceIDToLocalSerializedObjectIdentifier(5, identifier);
        CHECK_EQUAL(0, identifier.localSerializedFileIndex);
        int instanceID = 7;
        LocalSerializedObjectIdentifierToInstanceID(identifier, instanceID);
        CHECK_EQUAL(0, instanceID);
    }

    TEST_FIXTURE(ScriptingDouble, CachedScriptingObject_ClearingDetachesTheWrapperAndEmptiesTheHandle)
    {
        Alpha* object = NewUnregistered<Alpha>();
        object->SetCachedScriptingObject(nullptr);
        CHECK_EQUAL(0u, released);
        CHECK(cachedPtr == reinterpret_cast<void*>(0x2000));

        object->SetCachedScriptingObject(wrapper);
        CHECK(object->GetCachedScriptingObject() == wrapper);
        CHECK_EQUAL(int(kGCHandleStrong), int(object->GetCachedScriptingObjectHandle().GetWeakness()));
        object->SetCachedScriptingObject(nullptr);
        CHECK(cachedPtr == nullptr);
        CHECK_EQUAL(acquired, released);
        CHECK(!object->GetCachedScriptingObjectHandle().HasTarget());
        CHECK(object->GetCachedScriptingObject() == nullptr);
        OZMAR_DELETE(object, kMemBaseObject);
    }

    TEST(ExecutionRestrictions_SetReturnsThePreviousValue)
    {
        const ExecutionRestrictions before = SetExecutionRestrictions(kNoImmediateDestroy | kNoSendMessage);
        CHECK_EQUAL(kNoImmediateDestroy | kNoSendMessage, GetExecutionRestrictions());
        CHECK_EQUAL(kNoImmediateDestroy | kNoSendMessage, SetExecutionRestrictions(before));
        CHECK(IsWorldPlaying());
    }

    TEST(CreationLock_RegistrationFromEightThreads_KeepsMapAndTypeSetsConsistent)
    {
        struct Register
        {
            std::atomic<int> slot{ 0 };
            Object* objects[kThreadCount * 50] = {};
            void operator()()
            {
                for (int i = 0; i < 50; ++i)
                {
                    Object* object = NewUnregistered<Zeta>();
                    LockObjectCreation();
                    // Recursive: registration inside a held lock takes it again.
                    Object::AllocateAndAssignInstanceID(object);
                    UnlockObjectCreation();
                    objects[slot.fetch_add(1)] = object;
                }
            }
        };
        const size_t before = Object::GetRegisteredObjectCount();
        Register* work = new Register();
        RunOnThreads(*work);
        CHECK_EQUAL(before + kThreadCount * 50, Object::GetRegisteredObjectCount());
        dynamic_array<int> ids(kMemTempAlloc);
        Object::FindInstanceIDsOfType(TypeOf<Zeta>(), ids, true);
        CHECK_EQUAL(kThreadCount * 50, ids.size());
        for (Object* object : work->objects)
            CHECK_EQUAL(object, Object::LookUpInstanceID(object->GetInstanceID()));
        {
            ObjectCreationLockScope lock;
            for (Object* object : work->objects)
            {
                Object::EraseObjectFromMap(object);
                OZMAR_DELETE(object, kMemBaseObject);
            }
        }
        CHECK_EQUAL(before, Object::GetRegisteredObjectCount());
        delete work;
    }
}

namespace
{
    // Fills every block it hands out with one chosen byte, so that a field
    // Reset forgets shows as a difference between two fill bytes.
    class StompingAllocator : public BaseAllocator
    {
    public:
        explicit StompingAllocator(BaseAllocator* wrapped) : BaseAllocator("Stomping allocator", false), m_Wrapped(wrapped), m_FillByte(0) {}

        void SetFillByte(uint8_t fill) { m_FillByte = fill; }

        void* Allocate(size_t size, size_t alignment) override
        {
            void* block = m_Wrapped->Allocate(size, alignment);
            if (block != nullptr)
                memset(block, m_FillByte, size);
            return block;
        }
        void* Reallocate(void*, size_t, size_t) override { return nullptr; }
        void Deallocate(void* pointer) override { m_Wrapped->Deallocate(pointer); }
        bool Contains(const void* pointer) const override { return m_Wrapped->Contains(pointer); }
        size_t GetPtrSize(const void* pointer) const override { return m_Wrapped->GetPtrSize(pointer); }
        ProfilerAllocationHeader* GetProfilerHeader(const void* pointer) const override { return m_Wrapped->GetProfilerHeader(pointer); }
        size_t GetRequestedPtrSize(const void* pointer) const override { return m_Wrapped->GetRequestedPtrSize(pointer); }
        bool CanStompMemoryOnAlloc() const override { return false; }

    private:
        BaseAllocator* m_Wrapped;
        uint8_t m_FillByte;
    };

    const int kBaseVeryHighInstanceID = 2147463646;

    // Same size and same bytes.
    bool operator==(const dynamic_array<uint8_t>& a, const dynamic_array<uint8_t>& b)
    {
        return a.size() == b.size() && (a.size() == 0 || memcmp(a.data(), b.data(), a.size()) == 0);
    }

    // The case sets drop classes by name, so a class that is not built yet
    // drops nothing.
    void AddDerived(dynamic_array<const Ozmar::Type*, 0>& dropped, const char* name, bool withDerived)
    {
        const Ozmar::Type* type = Ozmar::Type::FindTypeByName(name);
        if (type == nullptr)
            return;
        if (withDerived)
        {
            dynamic_array<const Ozmar::Type*, 0> derived(kMemTempAlloc);
            type->FindAllDerivedClasses(derived, kAllTypes);
            for (const Ozmar::Type* each : derived)
                dropped.push_back(each);
        }
        else
        {
            dropped.push_back(type);
        }
    }

    void EmitNonAbstractTypesExcept(Testing::TestCaseEmitter<const Ozmar::Type*>& emitter, const dynamic_array<const Ozmar::Type*, 0>& dropped,
        bool dropCreationContractViolators)
    {
        dynamic_array<const Ozmar::Type*, 0> types(kMemTempAlloc);
        TypeOf<Object>()->FindAllDerivedClasses(types, kOnlyNonAbstract);
        for (const Ozmar::Type* type : types)
        {
            if (std::find(dropped.begin(), dropped.end(), type) != dropped.end())
                continue;
            if (dropCreationContractViolators && type->HasAttribute<ClassViolatesCreationContractAttribute>())
                continue;
            emitter.WithValues(type);
        }
    }

    void AllNonAbstractTypes(Testing::TestCaseEmitter<const Ozmar::Type*>& emitter)
    {
        dynamic_array<const Ozmar::Type*, 0> dropped(kMemTempAlloc);
        AddDerived(dropped, "MonoManager", false);
        AddDerived(dropped, "AudioMixer", true);
        EmitNonAbstractTypesExcept(emitter, dropped, false);
    }

    void AllTypesThatCanBeAwakedInTests(Testing::TestCaseEmitter<const Ozmar::Type*>& emitter)
    {
        dynamic_array<const Ozmar::Type*, 0> dropped(kMemTempAlloc);
        AddDerived(dropped, "GameManager", true);
        AddDerived(dropped, "AudioMixer", true);
        AddDerived(dropped, "MonoManager", false);
        AddDerived(dropped, "MonoScript", false);
        AddDerived(dropped, "AnimationClip", true);
        AddDerived(dropped, "AnimatorOverrideController", false);
        AddDerived(dropped, "Texture3D", false);
        AddDerived(dropped, "MovieTexture", false);
        AddDerived(dropped, "Font", false);
        AddDerived(dropped, "GUITexture", false);
        EmitNonAbstractTypesExcept(emitter, dropped, true);
    }

    void AllTypesThatCanBeSerializedAfterReset(Testing::TestCaseEmitter<const Ozmar::Type*>& emitter)
    {
        dynamic_array<const Ozmar::Type*, 0> dropped(kMemTempAlloc);
        AddDerived(dropped, "GameManager", true);
        AddDerived(dropped, "AudioMixer", true);
        // Script components without a script warn when written; so do the
        // test build's native types derived from them.
        AddDerived(dropped, "MonoBehaviour", true);
        AddDerived(dropped, "MonoScript", false);
        EmitNonAbstractTypesExcept(emitter, dropped, false);
    }

    Object* ProduceOfType(const Ozmar::Type* type, int instanceID, MemLabelId label, ObjectCreationMode mode)
    {
        return Object::Produce(TypeOf<Object>(), type, instanceID, label, mode);
    }

    // Produced, reset and written with flags 0 into bytes; destroyed again.
    void WriteFreshObject(const Ozmar::Type* type, MemLabelId label, dynamic_array<uint8_t>& bytes)
    {
        Object* object = ProduceOfType(type, 0, label, kObjectCreationDefault);
        if (object == nullptr)
            return;
        object->Reset();
        WriteObjectToVector(*object, bytes, kNoTransferInstructionFlags);
        DestroySingleObject(object);
    }

    struct CreateObjectsOnNonMainThreadFixture
    {
        CreateObjectsOnNonMainThreadFixture() : m_Type(nullptr), m_Object(nullptr) {}
        ~CreateObjectsOnNonMainThreadFixture() { DestroySingleObject(m_Object); }

        static void* CreateObjectThread(void* userData)
        {
            CreateObjectsOnNonMainThreadFixture* fixture = static_cast<CreateObjectsOnNonMainThreadFixture*>(userData);
            Object* object = ProduceOfType(fixture->m_Type, kBaseVeryHighInstanceID, kMemBaseObject, kObjectCreationFromLoadingThread);
            if (object != nullptr)
            {
                object->Reset();
                object->AwakeFromLoadThreaded();
            }
            fixture->m_Object = object;
            return nullptr;
        }

        const Ozmar::Type* m_Type;
        Object* m_Object;
    };
}

// Every registered class against the object model's contract. The check of
// FindInstanceIDsOfTypes over a game object and a transform joins when those
// classes are registered.
INTEGRATION_TEST_SUITE(BaseObject)
{
    PARAMETRIC_TEST(ClassAllowsDestructionWithoutAwakening, AllNonAbstractTypes, const Ozmar::Type* type)
    {
        Object* object = ProduceOfType(type, 0, kMemBaseObject, kObjectCreationDefault);
        CHECK_NOT_NULL(object);
        if (object == nullptr)
            return;
        object->Reset();
        DestroySingleObject(object);
    }

    PARAMETRIC_TEST(Class_AfterCreateAndReset_HasConsistentSerializedData, AllNonAbstractTypes, const Ozmar::Type* type)
    {
        StompingAllocator stomping(GetMemoryManager().GetAllocator(kMemDefault));
        const MemLabelId label = GetMemoryManager().AddCustomAllocator(&stomping);

        dynamic_array<uint8_t> a(kMemTempAlloc);
        dynamic_array<uint8_t> b(kMemTempAlloc);
        stomping.SetFillByte(0);
        WriteFreshObject(type, label, a);
        stomping.SetFillByte(0xFF);
        WriteFreshObject(type, label, b);

        CHECK_EQUAL(a.size(), b.size());
        const size_t common = std::min(a.size(), b.size());
        if (!(a == b))
        {
            size_t position = 0;
            while (position < common && a[position] == b[position])
                ++position;
            char message[256];
            snprintf(message, sizeof(message),
                "Expected two created+reset instances to match when serialized, but they differed at position %u (of %u). This means you "
                "forgot to initialize a field that is serialized.",
                unsigned(position), unsigned(a.size()));
            UNITTEST_CURRENT_RESULTS().OnTestFailure(UNITTEST_CHECK_DETAILS(), message);
        }

        GetMemoryManager().RemoveCustomAllocator(label);
    }

    PARAMETRIC_TEST_FIXTURE(CreateObjectsOnNonMainThreadFixture, Class_CanBeCreatedOnNonMainThread_ThenAwakedOnMainThread,
        AllTypesThatCanBeAwakedInTests, const Ozmar::Type* type)
    {
        m_Type = type;
        Thread thread;
        thread.Run(&CreateObjectsOnNonMainThreadFixture::CreateObjectThread, this);
        thread.WaitForExit();
        CHECK_NOT_NULL(m_Object);
        if (m_Object == nullptr)
            return;
        Object::RegisterInstanceID(m_Object);
        m_Object->AwakeFromLoad(kDidLoadThreaded);
    }

    PARAMETRIC_TEST(Class_AfterCreateAndReset_RoundTripsWithConsistentData, AllTypesThatCanBeSerializedAfterReset, const Ozmar::Type* type)
    {
        Object* object = ProduceOfType(type, 0, kMemBaseObject, kObjectCreationDefault);
        CHECK_NOT_NULL(object);
        if (object == nullptr)
            return;
        object->Reset();
        dynamic_array<uint8_t> before(kMemTempAlloc);
        dynamic_array<uint8_t> after(kMemTempAlloc);
        WriteObjectToVector(*object, before, kNoTransferInstructionFlags);
        ReadObjectFromVector(*object, before, kNoTransferInstructionFlags);
        WriteObjectToVector(*object, after, kNoTransferInstructionFlags);
        CHECK_EQUAL(before.size(), after.size());
        CHECK(before == after);
        DestroySingleObject(object);
    }
}

namespace
{
    Object* ProduceFor(const Ozmar::Type* expected, const Ozmar::Type* requested)
    {
        return Object::Produce(expected, requested, 0, kMemBaseObject, kObjectCreationDefault);
    }

    template<typename T>
    T* ProduceAs(const Ozmar::Type* requested)
    {
        return static_cast<T*>(ProduceFor(TypeOf<T>(), requested));
    }

    template<typename T>
    T* ProduceDirect()
    {
        return ProduceAs<T>(TypeOf<T>());
    }

    void ResetAndDestroy(Object* object)
    {
        if (object == nullptr)
            return;
        object->Reset();
        DestroySingleObject(object);
    }
}

UNIT_TEST_SUITE(BaseObjectProduce)
{
    using namespace ObjectProduceTestTypes;

    TEST(NullTypeReturnsNull)
    {
        Object* nullRaw = ProduceFor(TypeOf<Derived>(), nullptr);
        Derived* nullMacro = ProduceAs<Derived>(nullptr);
        CHECK_NULL(nullRaw);
        CHECK_NULL(nullMacro);
    }

    TEST(ValidTypeReturnsValidObject)
    {
        Object* derivedRaw = ProduceFor(TypeOf<Derived>(), TypeOf<Derived>());
        Derived* derivedMacro = ProduceAs<Derived>(TypeOf<Derived>());
        CHECK_NOT_NULL(derivedRaw);
        CHECK_NOT_NULL(derivedMacro);
        if (derivedRaw != nullptr)
            CHECK_EQUAL(TypeOf<Derived>(), derivedRaw->GetType());
        if (derivedMacro != nullptr)
            CHECK_EQUAL(TypeOf<Derived>(), derivedMacro->GetType());
        ResetAndDestroy(derivedRaw);
        ResetAndDestroy(derivedMacro);
    }

    TEST(ValidDerivedTypeReturnsValidObject)
    {
        Object* subDerivedRaw = ProduceFor(TypeOf<Derived>(), TypeOf<SubDerived>());
        Derived* subDerivedPartial = ProduceAs<Derived>(TypeOf<SubDerived>());
        SubDerived* subDerivedDirect = ProduceDirect<SubDerived>();
        CHECK_NOT_NULL(subDerivedRaw);
        CHECK_NOT_NULL(subDerivedPartial);
        CHECK_NOT_NULL(subDerivedDirect);
        if (subDerivedRaw != nullptr)
            CHECK_EQUAL(TypeOf<SubDerived>(), subDerivedRaw->GetType());
        if (subDerivedPartial != nullptr)
            CHECK_EQUAL(TypeOf<SubDerived>(), subDerivedPartial->GetType());
        if (subDerivedDirect != nullptr)
            CHECK_EQUAL(TypeOf<SubDerived>(), subDerivedDirect->GetType());
        ResetAndDestroy(subDerivedRaw);
        ResetAndDestroy(subDerivedPartial);
        ResetAndDestroy(subDerivedDirect);
    }

    TEST(IncompatibleTypesAssertsAndReturnsNull)
    {
        Object* invalidRaw = ProduceFor(TypeOf<SiblingDerived>(), TypeOf<SubDerived>());
        SubDerived* invalidMacro = ProduceAs<SubDerived>(TypeOf<SiblingDerived>());
        CHECK_NULL(invalidRaw);
        CHECK_NULL(invalidMacro);
    }

    TEST(ObjectHasAttribute)
    {
        SiblingDerived* siblingDerived = ProduceDirect<SiblingDerived>();
        const Ozmar::Type* siblingType = TypeOf<SiblingDerived>();
        CHECK(siblingDerived->HasAttribute<ObjectTestAttribute>());
        CHECK(siblingType->HasAttribute<ObjectTestAttribute>());
        ResetAndDestroy(siblingDerived);
    }

    TEST(ObjectDoesNotHaveAttribute)
    {
        SubDerived* subDerived = ProduceDirect<SubDerived>();
        const Ozmar::Type* subDerivedType = TypeOf<SubDerived>();
        CHECK(!subDerived->HasAttribute<ObjectTestAttribute>());
        CHECK(!subDerivedType->HasAttribute<ObjectTestAttribute>());
        ResetAndDestroy(subDerived);
    }
}
