#include "Runtime/Core/function_ref.h"
#include "Runtime/Testing/TemplatedTest.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(CoreFunctionRef)
{
    int MultiplyBy2(int value)
    {
        return value * 2;
    }

    struct ConstMutableTestHelper
    {
        int operator()() const { return 42; }
        int operator()() { return -42; }
    };

    TEMPLATED_TEST(BasicFunctionRefWorks, core::function_ref<int(int)>, core::mutable_function_ref<int(int)>)
    {
        T f(MultiplyBy2);
        CHECK_EQUAL(4, f(2));
        CHECK_EQUAL(10, f(5));
    }

    TEMPLATED_TEST(LambdaFunctionRefWorks, core::function_ref<short(short)>, core::mutable_function_ref<short(short)>)
    {
        auto lambda = [](short value) { return short(value + 1); };
        T f(lambda);
        CHECK_EQUAL(3, f(2));
        CHECK_EQUAL(-4, f(-5));
    }

    TEMPLATED_TEST(LambdaWithCaptureFunctionRefWorks, core::function_ref<int(int)>, core::mutable_function_ref<int(int)>)
    {
        int factor = 3;
        auto lambda = [&factor](int value) { return value * factor; };
        T f(lambda);
        CHECK_EQUAL(6, f(2));
        factor = 5;
        CHECK_EQUAL(25, f(5));
    }

    TEMPLATED_TEST(FunctionRefAssignmentWorks, core::function_ref<int(int)>, core::mutable_function_ref<int(int)>)
    {
        auto triple = [](int value) { return value * 3; };
        auto increment = [](int value) { return value + 1; };
        T f(triple);
        CHECK_EQUAL(6, f(2));
        f = increment;
        CHECK_EQUAL(5, f(4));
    }

    TEMPLATED_TEST(EmptyFunctionRef, core::function_ref<void(void)>, core::mutable_function_ref<void(void)>)
    {
        auto lambda = []() {};
        T f;
        CHECK(!f);
        f = lambda;
        CHECK(f);
        f.reset();
        CHECK(!f);
    }

    TEST(ConstMutableQualifierTest)
    {
        ConstMutableTestHelper helper;
        core::function_ref<int()> constRef(helper);
        core::mutable_function_ref<int()> mutableRef(helper);
        CHECK_EQUAL(42, constRef());
        CHECK_EQUAL(-42, mutableRef());
    }
}
