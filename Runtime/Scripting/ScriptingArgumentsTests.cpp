#include "Runtime/Scripting/ScriptingArguments.h"

#include "Runtime/Testing/Testing.h"

namespace
{
    ScriptingArguments createScriptingArguments(int value, float number)
    {
        ScriptingArguments arguments;
        arguments.AddInt(value);
        arguments.AddFloat(number);
        return arguments;
    }

    void assignScriptingArguments(int value, float number, ScriptingArguments& target)
    {
        ScriptingArguments arguments;
        arguments.AddInt(value);
        arguments.AddFloat(number);
        target = arguments;
    }

    int IntThroughPointer(ScriptingArguments& arguments) { return *static_cast<int*>(arguments.InMonoFormat()[0]); }
    float FloatThroughPointer(ScriptingArguments& arguments) { return *static_cast<float*>(arguments.InMonoFormat()[1]); }
}

INTEGRATION_TEST_SUITE(ScriptingArguments)
{
    TEST(CopyConstructor_ResolvesPointers)
    {
        ScriptingArguments one = createScriptingArguments(45, 342.354f);
        ScriptingArguments two = createScriptingArguments(73, 0.1f);
        CHECK_EQUAL(45, IntThroughPointer(one));
        CHECK_EQUAL(342.354f, FloatThroughPointer(one));
        CHECK_EQUAL(73, IntThroughPointer(two));
        CHECK_EQUAL(0.1f, FloatThroughPointer(two));
    }

    TEST(AssignmentOperator_ResolvesPointers)
    {
        ScriptingArguments one;
        ScriptingArguments two;
        CHECK_EQUAL(0, one.GetCount());
        CHECK_EQUAL(0, two.GetCount());
        assignScriptingArguments(45, 342.354f, one);
        assignScriptingArguments(73, 0.1f, two);
        CHECK_EQUAL(45, IntThroughPointer(one));
        CHECK_EQUAL(342.354f, FloatThroughPointer(one));
        CHECK_EQUAL(73, IntThroughPointer(two));
        CHECK_EQUAL(0.1f, FloatThroughPointer(two));
    }
}
