#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/SharedObjectPtr.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <type_traits>
#include <utility>

UNIT_TEST_SUITE(SharedObjectPtr)
{
    template<bool ThreadSafe>
    class TestObject : public SharedObject<TestObject<ThreadSafe>, ThreadSafe>
    {
    public:
        TestObject(const MemLabelId& label, int payload_)
            : SharedObject<TestObject<ThreadSafe>, ThreadSafe>(label)
            , payload(payload_)
        {
        }

        int payload;
    };

    template<bool ThreadSafe>
    class DestructionTester : public SharedObject<DestructionTester<ThreadSafe>, ThreadSafe>
    {
    public:
        DestructionTester(const MemLabelId& label, int payload_, int* destructionCounter_)
            : SharedObject<DestructionTester<ThreadSafe>, ThreadSafe>(label)
            , payload(payload_)
            , destructionCounter(destructionCounter_)
        {
        }
        ~DestructionTester() { ++*destructionCounter; }

        int payload;
        int* destructionCounter;
    };

    // A new object under kMemTempAlloc; the caller owns its creation reference.
    template<typename T, typename... Args>
    T* NewObject(Args... args)
    {
        typedef typename std::remove_const<T>::type Object;
        return new (kMemTempAlloc, alignof(Object), __FILE__, __LINE__) Object(kMemTempAlloc, args...);
    }

    // A new object held by the returned pointer alone.
    template<typename T, typename... Args>
    core::SharedObjectPtr<T> Wrap(Args... args)
    {
        T* object = NewObject<T>(args...);
        core::SharedObjectPtr<T> ptr(object);
        object->Release();
        return ptr;
    }

    void MemoryLabels(Testing::TestCaseEmitter<MemLabelId>& emitter)
    {
        emitter.WithValues(kMemDefault);
        emitter.WithValues(kMemTest);
    }

    TEMPLATED_TEST(DefaultConstructedIsNull, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr;
        CHECK_NULL(ptr.Get());
    }

    TEMPLATED_TEST(NullptrConstructedIsNull, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr(nullptr);
        CHECK_NULL(ptr.Get());
    }

    TEMPLATED_TEST(BoolOperatorIsFalseIfNull, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr;
        CHECK(!ptr);
    }

    TEMPLATED_TEST(BoolOperatorIsTrueIfNotNull, TestObject<true>, const TestObject<true>)
    {
        T* object = NewObject<T>(42);
        core::SharedObjectPtr<T> ptr(object);
        CHECK(ptr);
        object->Release();
    }

    TEMPLATED_TEST(NewPtrConstructedFromSharedObjIncrementsRefCount, TestObject<true>, const TestObject<false>)
    {
        T* object = NewObject<T>(42);
        core::SharedObjectPtr<T> ptr(object);
        CHECK_EQUAL(2, object->GetRefCount());
        object->Release();
    }

    TEMPLATED_TEST(CopyConstructorCopies, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr1 = Wrap<T>(100);
        T* object = ptr1.Get();
        core::SharedObjectPtr<T> ptr2(ptr1);
        CHECK(ptr1.Get() == ptr2.Get());
        CHECK_EQUAL(object, ptr1.Get());
        CHECK_EQUAL(object, ptr2.Get());
        CHECK_EQUAL(2, object->GetRefCount());
    }

    TEMPLATED_TEST(CopyAssignmentCopies, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr1 = Wrap<T>(100);
        T* object = ptr1.Get();
        core::SharedObjectPtr<T> ptr2;
        ptr2 = ptr1;
        CHECK(ptr1.Get() == ptr2.Get());
        CHECK_EQUAL(object, ptr1.Get());
        CHECK_EQUAL(object, ptr2.Get());
        CHECK_EQUAL(2, object->GetRefCount());
    }

    TEMPLATED_TEST(CopyAssignmentReleasesOriginalObj, DestructionTester<true>, const DestructionTester<true>)
    {
        int counter = 0;
        core::SharedObjectPtr<T> ptr1 = Wrap<T>(100, &counter);
        core::SharedObjectPtr<T> ptr2 = Wrap<T>(50, &counter);
        T* objectA = ptr1.Get();
        ptr2 = ptr1;
        CHECK(ptr1);
        CHECK(ptr2);
        CHECK(ptr1.Get() == ptr2.Get());
        CHECK_EQUAL(2, objectA->GetRefCount());
        CHECK_EQUAL(1, counter);
    }

    TEMPLATED_TEST(CopyAssignmentOfEqualDoesntReleaseObj, TestObject<true>, const TestObject<true>)
    {
        T* object = NewObject<T>(100);
        core::SharedObjectPtr<T> ptr1(object);
        object->Release();
        core::SharedObjectPtr<T> ptr2(object);
        ptr2 = ptr1;
        CHECK(ptr1.Get() == ptr2.Get());
        CHECK_EQUAL(2, object->GetRefCount());
        CHECK_EQUAL(object, ptr1.Get());
        CHECK_EQUAL(object, ptr2.Get());
    }

    TEMPLATED_TEST(ConstCastingCopyConstructorCopies, TestObject<true>, TestObject<false>)
    {
        core::SharedObjectPtr<T> source = Wrap<T>(100);
        T* object = source.Get();
        core::SharedObjectPtr<const T> destination(source);
        CHECK(source.Get() == destination.Get());
        CHECK_EQUAL(object, source.Get());
        CHECK_EQUAL(static_cast<const T*>(object), destination.Get());
        CHECK_EQUAL(2, object->GetRefCount());
    }

    TEMPLATED_TEST(ConstCastingCopyAssignmentCopies, TestObject<true>, TestObject<false>)
    {
        core::SharedObjectPtr<T> source = Wrap<T>(100);
        T* object = source.Get();
        core::SharedObjectPtr<const T> destination;
        destination = source;
        CHECK(source.Get() == destination.Get());
        CHECK_EQUAL(object, source.Get());
        CHECK_EQUAL(static_cast<const T*>(object), destination.Get());
        CHECK_EQUAL(2, object->GetRefCount());
    }

    TEMPLATED_TEST(ConstCastingCopyAssignmentReleasesOriginalObj, DestructionTester<true>, DestructionTester<false>)
    {
        int counter = 0;
        core::SharedObjectPtr<T> source = Wrap<T>(100, &counter);
        core::SharedObjectPtr<const T> destination = Wrap<const T>(50, &counter);
        T* objectA = source.Get();
        destination = source;
        CHECK(source.Get() == destination.Get());
        CHECK_EQUAL(2, objectA->GetRefCount());
        CHECK_EQUAL(1, counter);
        CHECK(source);
        CHECK(destination);
    }

    TEMPLATED_TEST(ConstCastingCopyAssignmentOfEqualDoesntReleaseObj, TestObject<true>, TestObject<false>)
    {
        T* object = NewObject<T>(100);
        core::SharedObjectPtr<T> source(object);
        object->Release();
        core::SharedObjectPtr<const T> destination(object);
        destination = source;
        CHECK(source.Get() == destination.Get());
        CHECK_EQUAL(2, object->GetRefCount());
        CHECK_EQUAL(object, source.Get());
        CHECK_EQUAL(static_cast<const T*>(object), destination.Get());
    }

    TEMPLATED_TEST(MoveConstructorMoves, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> test_ptr1 = Wrap<T>(100);
        T* object = test_ptr1.Get();
        core::SharedObjectPtr<T> ptr2(std::move(test_ptr1));
        CHECK_NULL(test_ptr1.Get());
        CHECK_EQUAL(object, ptr2.Get());
        CHECK_EQUAL(1, object->GetRefCount());
    }

    TEMPLATED_TEST(MoveAssignmentMoves, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> test_ptr1 = Wrap<T>(100);
        T* object = test_ptr1.Get();
        core::SharedObjectPtr<T> ptr2;
        ptr2 = std::move(test_ptr1);
        CHECK_NULL(test_ptr1.Get());
        CHECK_EQUAL(object, ptr2.Get());
        CHECK_EQUAL(1, object->GetRefCount());
    }

    TEMPLATED_TEST(MoveAssignmentReleasesOriginalObj, TestObject<true>, const TestObject<true>)
    {
        T* objectA = NewObject<T>(100);
        core::SharedObjectPtr<T> ptr1(objectA);
        T* objectB = NewObject<T>(100);
        core::SharedObjectPtr<T> ptr2(objectB);
        ptr1 = std::move(ptr2);
        CHECK_EQUAL(1, objectA->GetRefCount());
        CHECK_EQUAL(2, objectB->GetRefCount());
        objectA->Release();
        objectB->Release();
        CHECK_NULL(ptr2.Get());
    }

    TEMPLATED_TEST(PtrOwnershipDoesNotLapseDuringMoveAssignment, const DestructionTester<true>, DestructionTester<true>)
    {
        int counter = 0;
        T* object = NewObject<T>(100, &counter);
        core::SharedObjectPtr<T> test_ptr1(object);
        core::SharedObjectPtr<T> ptr2(object);
        object->Release();
        ptr2 = std::move(test_ptr1);
        CHECK_EQUAL(1, object->GetRefCount());
        CHECK_EQUAL(0, counter);
        CHECK_EQUAL(object, ptr2.Get());
        CHECK_NULL(test_ptr1.Get());
    }

    TEMPLATED_TEST(PtrOwnershipDoesNotLapseDuringMoveAssignmentToSelf, const DestructionTester<true>, DestructionTester<true>)
    {
        int counter = 0;
        core::SharedObjectPtr<T> test_ptr1 = Wrap<T>(100, &counter);
        T* object = test_ptr1.Get();
        core::SharedObjectPtr<T>& self = test_ptr1;
        test_ptr1 = std::move(self);
        CHECK_EQUAL(1, object->GetRefCount());
        CHECK_EQUAL(0, counter);
        CHECK_EQUAL(object, test_ptr1.Get());
    }

    TEMPLATED_TEST(ConstCastingMoveAssignmentMoves, TestObject<true>, TestObject<false>)
    {
        core::SharedObjectPtr<T> test_ptr1 = Wrap<T>(100);
        T* object = test_ptr1.Get();
        core::SharedObjectPtr<const T> destination;
        destination = std::move(test_ptr1);
        CHECK_NULL(test_ptr1.Get());
        CHECK_EQUAL(static_cast<const T*>(object), destination.Get());
        CHECK_EQUAL(1, object->GetRefCount());
    }

    TEMPLATED_TEST(ConstCastingMoveAssignmentReleasesOriginalObj, TestObject<true>, TestObject<false>)
    {
        T* objectA = NewObject<T>(100);
        core::SharedObjectPtr<const T> destination(objectA);
        T* objectB = NewObject<T>(100);
        core::SharedObjectPtr<T> source(objectB);
        destination = std::move(source);
        CHECK_EQUAL(1, objectA->GetRefCount());
        CHECK_EQUAL(2, objectB->GetRefCount());
        objectA->Release();
        objectB->Release();
    }

    TEMPLATED_TEST(ConstCastingPtrOwnershipDoesNotLapseDuringMoveAssignment, DestructionTester<true>, DestructionTester<false>)
    {
        int counter = 0;
        T* object = NewObject<T>(100, &counter);
        core::SharedObjectPtr<T> test_ptr1(object);
        core::SharedObjectPtr<const T> destination(object);
        object->Release();
        destination = std::move(test_ptr1);
        CHECK_EQUAL(1, object->GetRefCount());
        CHECK_EQUAL(0, counter);
        CHECK_EQUAL(static_cast<const T*>(object), destination.Get());
        CHECK_NULL(test_ptr1.Get());
    }

    TEMPLATED_TEST(CreateSharedResultingPtrHasRefCountOfOne, TestObject<true>, TestObject<false>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr = core::CreateShared<T>(kMemTempAlloc, 42);
        CHECK_EQUAL(1, ptr.GetRefCount());
    }

    TEMPLATED_TEST(CreateSharedResultingPtrContainsPayload, TestObject<true>, TestObject<false>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr = core::CreateShared<T>(kMemTempAlloc, 42);
        CHECK_EQUAL(42, ptr->payload);
    }

    TEMPLATED_PARAMETRIC_TEST(CreateSharedResultingPtrHasGivenMemLabel, MemoryLabels, (MemLabelId label), TestObject<true>, TestObject<false>,
        const TestObject<false>)
    {
        core::SharedObjectPtr<T> ptr = core::CreateShared<T>(label, 42);
        CHECK_EQUAL(label.identifier, ptr->GetMemoryLabel().identifier);
    }

    TEMPLATED_TEST(CopySharedResultingPtrHasRefCountOfOne, TestObject<true>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr1 = core::CreateShared<T>(kMemTempAlloc, 42);
        auto ptr2 = core::CopyShared(ptr1);
        CHECK_EQUAL(1, ptr1.GetRefCount());
        CHECK_EQUAL(1, ptr2.GetRefCount());
    }

    TEMPLATED_TEST(CopySharedCreatesNewObject, TestObject<true>, const TestObject<false>)
    {
        core::SharedObjectPtr<T> ptr1 = core::CreateShared<T>(kMemTempAlloc, 42);
        auto ptr2 = core::CopyShared(ptr1);
        CHECK(ptr1.Get() != ptr2.Get());
    }

    TEST(CopySharedCreatesNonConstNewObject)
    {
        core::SharedObjectPtr<const TestObject<true> > ptr1 = core::CreateShared<const TestObject<true> >(kMemTempAlloc, 42);
        core::SharedObjectPtr<TestObject<true> > ptr2 = core::CopyShared(ptr1);
        ptr2->payload = 50;
        CHECK(ptr1.Get() != ptr2.Get());
    }

    TEST(CopySharedConstNessIsPropogated)
    {
        core::SharedObjectPtr<TestObject<true> > ptr1 = core::CreateShared<TestObject<true> >(kMemTempAlloc, 42);
        core::SharedObjectPtr<TestObject<true> > ptr2 = core::CopyShared(ptr1);
        core::SharedObjectPtr<TestObject<true> > ptr3 = core::CopyShared(ptr2);
        CHECK(ptr1.Get() != ptr2.Get());
        CHECK(ptr1.Get() != ptr3.Get());
        CHECK(ptr2.Get() != ptr3.Get());
    }

    TEMPLATED_TEST(CopySharedResultingPtrContainsCopyOfPayload, TestObject<true>, const TestObject<true>, TestObject<false>)
    {
        core::SharedObjectPtr<T> ptr1 = core::CreateShared<T>(kMemTempAlloc, 42);
        auto ptr2 = core::CopyShared(ptr1);
        CHECK_EQUAL(ptr1->payload, ptr2->payload);
    }

    TEMPLATED_PARAMETRIC_TEST(CopySharedResultingPtrUsesOriginalMemLabel, MemoryLabels, (MemLabelId label), TestObject<true>, TestObject<false>,
        const TestObject<false>)
    {
        core::SharedObjectPtr<T> ptr1 = core::CreateShared<T>(label, 42);
        auto ptr2 = core::CopyShared(ptr1);
        CHECK_EQUAL(label.identifier, ptr2->GetMemoryLabel().identifier);
    }

    TEMPLATED_TEST(ReleaseCalledOnDestruct, TestObject<false>, const TestObject<true>)
    {
        T* object = NewObject<T>(42);
        core::SharedObjectPtr<T> ptr1(object);
        object->Release();
        {
            core::SharedObjectPtr<T> ptr2(object);
            {
                core::SharedObjectPtr<T> ptr3(object);
                CHECK_EQUAL(3, object->GetRefCount());
            }
            CHECK_EQUAL(2, object->GetRefCount());
        }
        CHECK_EQUAL(1, object->GetRefCount());
    }

    TEMPLATED_TEST(DestructsWhenRefCountIs0, DestructionTester<false>, const DestructionTester<true>)
    {
        int counter = 0;
        {
            T* object = NewObject<T>(2, &counter);
            core::SharedObjectPtr<T> ptr(object);
            object->Release();
        }
        CHECK_EQUAL(1, counter);
    }

    TEMPLATED_TEST(GetPtrAndAddRefDoesSo, TestObject<false>, const TestObject<true>)
    {
        core::SharedObjectPtr<T> ptr = Wrap<T>(42);
        T* object = ptr.Get();
        T* raw = ptr.GetPtrAndAddRef();
        CHECK_EQUAL(2, object->GetRefCount());
        CHECK_EQUAL(object, raw);
        raw->Release();
    }

    TEMPLATED_TEST(ClearReleasesAndNullsPtr, TestObject<false>, const TestObject<true>)
    {
        T* object = NewObject<T>(42);
        core::SharedObjectPtr<T> test_ptr(object);
        test_ptr.Clear();
        CHECK_NULL(test_ptr.Get());
        CHECK_EQUAL(1, object->GetRefCount());
        object->Release();
    }

    TEMPLATED_TEST(AssignReleasesAddsRefAndSetsPtr, TestObject<false>, const TestObject<true>)
    {
        T* objectA = NewObject<T>(50);
        T* objectB = NewObject<T>(100);
        core::SharedObjectPtr<T> ptr(objectB);
        ptr.Assign(objectA);
        CHECK_EQUAL(2, objectA->GetRefCount());
        CHECK_EQUAL(1, objectB->GetRefCount());
        objectA->Release();
        objectB->Release();
    }
}
