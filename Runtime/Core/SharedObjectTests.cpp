#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Core/SharedObject.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

namespace SharedObjectTests
{
    int globalCount = 0;

    template<bool ThreadSafe>
    class TestObject : public SharedObject<TestObject<ThreadSafe>, ThreadSafe>
    {
    public:
        explicit TestObject(const MemLabelId& label)
            : SharedObject<TestObject<ThreadSafe>, ThreadSafe>(label)
        {
            ++globalCount;
        }

        // A use after destruction then reads an obviously wrong object.
        ~TestObject()
        {
            --globalCount;
            memset(static_cast<void*>(this), 0xCD, sizeof(*this));
        }
    };
}

UNIT_TEST_SUITE(SharedObject)
{
    using SharedObjectTests::TestObject;

    struct MIBaseObject
    {
        static int globalCount;
        int baseValue = 123;
    };
    int MIBaseObject::globalCount = 0;

    // The shared object base is not the first base.
    template<bool ThreadSafe>
    class MIDerivedObject : public MIBaseObject, public SharedObject<MIDerivedObject<ThreadSafe>, ThreadSafe>
    {
    public:
        explicit MIDerivedObject(const MemLabelId& label)
            : SharedObject<MIDerivedObject<ThreadSafe>, ThreadSafe>(label)
        {
            ++MIBaseObject::globalCount;
        }
        ~MIDerivedObject() { --MIBaseObject::globalCount; }

        int derivedValue = 4567;
    };

    template<typename T>
    T* CreateObject(const MemLabelId& label)
    {
        return new (label, 4, __FILE__, __LINE__) T(label);
    }

    void MemoryLabels(Testing::TestCaseEmitter<MemLabelId>& emitter)
    {
        emitter.WithValues(kMemDefault);
        emitter.WithValues(kMemTest);
    }

    TEMPLATED_TEST(NewObject_HasInitialRefCountOf1, TestObject<true>, TestObject<false>)
    {
        T* object = CreateObject<T>(kMemTempAlloc);
        CHECK_EQUAL(1, object->GetRefCount());
        object->Release();
    }

    TEMPLATED_TEST(AddRefAndRelease_UpdateRefCount, TestObject<true>, TestObject<false>)
    {
        T* object = CreateObject<T>(kMemTempAlloc);
        object->AddRef();
        CHECK_EQUAL(2, object->GetRefCount());
        object->Release();
        CHECK_EQUAL(1, object->GetRefCount());
        object->Release();
    }

    TEMPLATED_TEST(ReleasingFinalReference_DestroysObject, TestObject<true>, TestObject<false>)
    {
        T* object = CreateObject<T>(kMemTempAlloc);
        CHECK_EQUAL(1, SharedObjectTests::globalCount);
        object->Release();
        CHECK_EQUAL(0, SharedObjectTests::globalCount);
    }

    TEMPLATED_PARAMETRIC_TEST(Allocation_UsesCorrectMemoryLabel, MemoryLabels, (MemLabelId label), TestObject<true>, TestObject<false>)
    {
        const unsigned long memoryBefore = GetMemoryManager().GetAllocatedMemory(label);
        T* object = CreateObject<T>(label);
        CHECK_EQUAL(1, SharedObjectTests::globalCount);
        CHECK_EQUAL(label.identifier, object->GetMemoryLabel().identifier);
        const unsigned long memoryDuring = GetMemoryManager().GetAllocatedMemory(label);
        CHECK(memoryDuring > memoryBefore);
        object->Release();
        CHECK_EQUAL(memoryBefore, (unsigned long)GetMemoryManager().GetAllocatedMemory(label));
        CHECK_EQUAL(0, SharedObjectTests::globalCount);
    }

    TEMPLATED_TEST(MultipleInheritance_IsSupported, MIDerivedObject<true>, MIDerivedObject<false>)
    {
        T* object = CreateObject<T>(kMemTempAlloc);
        CHECK_EQUAL(1, MIBaseObject::globalCount);
        CHECK_EQUAL(123, object->baseValue);
        CHECK_EQUAL(4567, object->derivedValue);
        object->Release();
        CHECK_EQUAL(0, MIBaseObject::globalCount);
    }
}
