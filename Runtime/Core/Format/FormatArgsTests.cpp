#include "Runtime/Core/Format/FormatArgs.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/Format.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/Testing.h"

#include <string.h>

UNIT_TEST_SUITE(CoreFormatArgs)
{
    // The five arguments the tests share, and the list over them; made on
    // each test's stack.
    struct SharedArguments
    {
        SharedArguments()
            : someString("some string value")
            , someOtherString("some other string value")
            , namedFloat("SomeArgumentName", 1.3f)
            , namedString("SomeArgumentName2", someOtherString)
            , args(47, namedFloat, someString, namedString, "some string literal")
        {
        }

        core::string someString;
        core::string someOtherString;
        NamedFormatArg namedFloat;
        NamedFormatArg namedString;
        FormatArgList<int, NamedFormatArg, core::string, NamedFormatArg, char[20]> args;
    };

    TEST(Count_Returns_Number_of_arguments)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        CHECK_EQUAL(5, args.Count());
    }

    TEST(ContainsNamedArguments_Returns_True_when_argument_list_contains_named_arguments)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        CHECK(args.ContainsNamedArguments());
    }

    TEST(ContainsNamedArguments_Returns_False_when_argument_list_doesnt_contain_named_arguments)
    {
        const FormatArgList<int, float> args(47, 1.3f);
        CHECK(!args.ContainsNamedArguments());
    }

    TEST(GetNamedArgument_Returns_NULL_when_argument_is_not_named)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        CHECK_NULL(args.GetAsNamedArgument(0));
        CHECK_NULL(args.GetAsNamedArgument(2));
        CHECK_NULL(args.GetAsNamedArgument(4));
    }

    TEST(GetNamedArgument_Returns_valid_NamedFormatArg_when_argument_is_named)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;

        const NamedFormatArg* pArg1 = args.GetAsNamedArgument(1);
        CHECK_NOT_NULL(pArg1);
        if (pArg1 != nullptr)
        {
            CHECK_EQUAL("SomeArgumentName", pArg1->name);
            CHECK_EQUAL(TypeOf<float>(), pArg1->type);
            CHECK((pArg1->formatter == &FormatArgMapTypeHelperBase<float, true>::FormatArgFormatter));
            float floatValue;
            memcpy(&floatValue, pArg1->value.bytes, sizeof(floatValue));
            const float* floatPtr = &floatValue;
            CHECK_NOT_NULL(floatPtr);
            CHECK_EQUAL(1.3f, *floatPtr);
        }

        const NamedFormatArg* pArg3 = args.GetAsNamedArgument(3);
        CHECK_NOT_NULL(pArg3);
        if (pArg3 != nullptr)
        {
            CHECK_EQUAL("SomeArgumentName2", pArg3->name);
            CHECK_EQUAL(TypeOf<core::basic_string<char> >(), pArg3->type);
            CHECK((pArg3->formatter == &FormatArgMapTypeHelperBase<core::basic_string<char>, false>::FormatArgFormatter));
            const core::string* stringPtr;
            memcpy(&stringPtr, pArg3->value.bytes, sizeof(stringPtr));
            CHECK_NOT_NULL(stringPtr);
            if (stringPtr != nullptr)
                CHECK_EQUAL("some other string value", *stringPtr);
        }
    }

    TEST(GetType_Returns_Expected_Type)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        CHECK_EQUAL(TypeOf<int>(), args.GetType(0));
        CHECK_EQUAL(TypeOf<float>(), args.GetType(1));
        CHECK_EQUAL(TypeOf<core::basic_string<char> >(), args.GetType(2));
        CHECK_EQUAL(TypeOf<core::basic_string<char> >(), args.GetType(3));
        CHECK_EQUAL(TypeOf<char const*>(), args.GetType(4));
    }

    TEST(GetValue_Returns_Expected_Value)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        CHECK_EQUAL(47, args.GetValue<int>(0));
        CHECK_EQUAL(1.3f, args.GetValue<float>(1));
        CHECK_EQUAL("some string value", args.GetValue<core::basic_string<char> >(2));
        CHECK_EQUAL("some other string value", args.GetValue<core::basic_string<char> >(3));
        CHECK_EQUAL("some string literal", args.GetValue<char const*>(4));
    }

    void FormatArgToCases(Testing::TestCaseEmitter<int, const char*, const char*>& emitter)
    {
        emitter.WithValues(0, "", "47");
        emitter.WithValues(1, "", "1.3");
        emitter.WithValues(2, "", "some string value");
        emitter.WithValues(3, "", "some other string value");
        emitter.WithValues(4, "", "some string literal");
        emitter.WithValues(0, "X", "2F");
    }

    PARAMETRIC_TEST(FormatArgTo_FormatsArgument, FormatArgToCases, int index, const char* format, const char* expected)
    {
        SharedArguments shared;
        const FormatArgs& args = shared.args;
        core::string output(kMemString);
        args.FormatArgTo(output, index, core::string_ref(format, strlen(format)));
        CHECK_EQUAL(expected, output);
    }
}

UNIT_TEST_SUITE(CoreFormatArgsDescriptors)
{
    TEST(NamedArgumentsMask_HasABitPerNamedPosition)
    {
        CHECK_EQUAL(10u, (FormatArgTypeInfos<int, NamedFormatArg, core::string, NamedFormatArg, const char*>::info.namedArgumentsMask));
        CHECK_EQUAL(0u, (FormatArgTypeInfos<int, float>::info.namedArgumentsMask));
        CHECK_EQUAL(0u, (FormatArgTypeInfos<core::string>::info.namedArgumentsMask));
        CHECK_EQUAL(0, FormatArgTypeInfos<>::info.count);
    }

    TEST(Descriptors_AreSharedByEveryListOfTheSameKeptTypes)
    {
        char array[8] = "mutable";
        const FormatArgList<int, char[20]> literalList(1, "some string literal");
        const FormatArgList<int, char[8]> arrayList(2, array);
        const FormatArgList<int, const char*> pointerList(3, "text");
        // Character arrays of any extent are kept as const char*.
        CHECK((&FormatArgTypeInfos<int, const char*>::info == &FormatArgTypeInfos<FormatArgMapTypeHelper<int>::Type, FormatArgMapTypeHelper<char[8]>::Type>::info));
        CHECK_EQUAL(TypeOf<const char*>(), literalList.GetType(1));
        CHECK_EQUAL(TypeOf<const char*>(), arrayList.GetType(1));
        CHECK_EQUAL("mutable", arrayList.GetValue<const char*>(1));
        CHECK_EQUAL(TypeOf<const char*>(), pointerList.GetType(1));
    }

    TEST(NamedArgument_KeepsTheDeclaredTypeOfItsValue)
    {
        const NamedFormatArg longer("longer", "Longer parameter");
        const NamedFormatArg number("three", 3689348814741910323L);
        CHECK_EQUAL(TypeOf<char[17]>(), longer.type);
        CHECK_EQUAL(TypeOf<long>(), number.type);
        const FormatArgList<NamedFormatArg, NamedFormatArg> args(longer, number);
        CHECK_EQUAL(TypeOf<char[17]>(), args.GetType(0));
        CHECK_EQUAL("Longer parameter", args.GetValue<const char*>(0));
        CHECK_EQUAL(3689348814741910323L, args.GetValue<long>(1));
    }
}
