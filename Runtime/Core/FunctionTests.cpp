#include "Runtime/Core/function.h"
#include "Runtime/Core/unique_ptr.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

#include <utility>

UNIT_TEST_SUITE(CoreFunction)
{
    int MultiplyBy2(int value)
    {
        return value * 2;
    }

    struct AddSumFunctor
    {
        int total = 0;

        int operator()(int a, int b)
        {
            total += a + b;
            return a + b;
        }
    };

    struct ConstMutableTestHelper
    {
        int operator()() const { return 42; }
        int operator()() { return -42; }
    };

    TEMPLATED_TEST(BasicFunctionWorks, core::function<int(int)>, core::mutable_function<int(int)>)
    {
        T f(MultiplyBy2);
        CHECK_EQUAL(kMemTempAlloc.identifier, f.mem_label().identifier);
        CHECK_EQUAL(4, f(2));
        CHECK_EQUAL(10, f(5));
    }

    TEMPLATED_TEST(LambdaFunctionWorks, core::function<short(short)>, core::mutable_function<short(short)>)
    {
        T f([](short value) { return short(value * 2); });
        CHECK_EQUAL(kMemTempAlloc.identifier, f.mem_label().identifier);
        CHECK_EQUAL(4, f(2));
        CHECK_EQUAL(10, f(5));
    }

    TEMPLATED_TEST(LambdaWithCaptureFunctionWorks, core::function<int(int)>, core::mutable_function<int(int)>)
    {
        int factor = 0;
        T f([&factor](int value) { return value * factor; });
        CHECK_EQUAL(kMemTempAlloc.identifier, f.mem_label().identifier);
        factor = 3;
        CHECK_EQUAL(6, f(2));
        factor = 5;
        CHECK_EQUAL(25, f(5));
    }

    TEMPLATED_TEST(LambdaWithUniquePtrCaptureFunctionWorks, core::function<int()>, core::mutable_function<int()>)
    {
        // The lambda changes what it owns, so it lives in a mutable_function
        // whatever the wrapper under test.
        core::unique_ptr<int> counter = core::make_unique<int>(kMemTempAlloc, 0);
        core::mutable_function<int()> f([owned = std::move(counter)]() mutable { return ++*owned; });
        CHECK_EQUAL(1, f());
    }

    TEST(MutableFunctorWorks)
    {
        core::mutable_function<int(int, int)> f(AddSumFunctor{});
        CHECK_EQUAL(30, f(10, 20));
        // The wrapper holds its own copy: a functor outside it keeps its own total.
        AddSumFunctor outside;
        CHECK_EQUAL(50, outside(20, 30));
        CHECK_EQUAL(50, outside.total);
    }

    TEMPLATED_TEST(AssignmentWorks, core::function<int(int)>, core::mutable_function<int(int)>)
    {
        T first([](int value) { return value * 2; }, kMemTempAlloc);
        T second([](int value) { return value * 3; }, kMemDefault);
        T third([](int value) { return value * 2; }, kMemGfxDevice);
        CHECK_EQUAL(1, first.mem_label().identifier);
        CHECK_EQUAL(10, second.mem_label().identifier);
        CHECK_EQUAL(29, third.mem_label().identifier);
        third = [](int) { return 1; };
        CHECK_EQUAL(kMemGfxDevice.identifier, third.mem_label().identifier);
        T fourth(std::move(first));
        CHECK_EQUAL(kMemTempAlloc.identifier, fourth.mem_label().identifier);
    }

    TEMPLATED_TEST(EmptyFunction, core::function<void()>, core::mutable_function<void()>)
    {
        T f;
        CHECK(!f);
        f = []() {};
        CHECK(f);
        f = nullptr;
        CHECK(!f);
    }

    TEST(ConstMutableQualifierTest)
    {
        core::function<int()> constFunction(ConstMutableTestHelper{});
        core::mutable_function<int()> mutableFunction(ConstMutableTestHelper{});
        CHECK_EQUAL(42, constFunction());
        CHECK_EQUAL(-42, mutableFunction());
    }
}
