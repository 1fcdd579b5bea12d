#include "Runtime/Testing/Testing.h"
#include "Runtime/Testing/RegisteredTestIndex.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Utilities/Word.h"

#include <cstring>
#include <set>
#include <string>

UNIT_TEST_SUITE(Testing)
{
    struct TypeWithFreeStreamingOperator
    {
        int value;
    };

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, TypeWithFreeStreamingOperator const& object)
    {
        return stream << object.value;
    }

    struct TypeWithStreamingOperatorForPointers { int value; };

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, TypeWithStreamingOperatorForPointers const* object)
    {
        return stream << object->value;
    }

    struct TypeWithoutStreamingOperator { int value; };

    template<typename T> std::string Stringify(T const& value, char const* defaultText)
    {
        return UnitTest::detail::Stringifier<UnitTest::detail::CanStringify<T>::value, T>::Stringify(value, defaultText);
    }

    TEST(CanStringify_WithFreeStreamingOperator_ReturnsTrue)
    {
        // Decided when the test is built; the check cannot fail at run time.
        CHECK(UnitTest::detail::CanStringify<TypeWithFreeStreamingOperator>::value);
    }

    TEST(CanStringify_WithBuiltInTypeDefinedOnOStream_ReturnsTrue)
    {
        CHECK(UnitTest::detail::CanStringify<int>::value);
    }

    TEST(CanStringify_WithNoStreamingOperator_ReturnsFalse)
    {
        // Decided when the test is built; the check cannot fail at run time.
        CHECK(!UnitTest::detail::CanStringify<TypeWithoutStreamingOperator>::value);
    }

    TEST(Stringify_WithFreeStreamingOperator_UsesIt)
    {
        TypeWithFreeStreamingOperator const object = { 1 };
        CHECK_EQUAL("1", Stringify(object, "no operator"));
    }

    TEST(Stringify_WithBuiltInTypeDefinedOnOStream_UsesOStreamInsertion)
    {
        CHECK_EQUAL("1", Stringify(1, "no operator"));
    }

    TEST(Stringify_WithNoStreamingOperator_UsesDefaultValue)
    {
        TypeWithoutStreamingOperator const object = { 1 };
        CHECK_EQUAL("no operator", Stringify(object, "no operator"));
    }

    TEST(Stringify_WithStreamingOperatorDefinedForPointerToType_UsesIt)
    {
        TypeWithStreamingOperatorForPointers const object = { 1 };
        CHECK_EQUAL("1", Stringify(&object, "no operator"));
    }

    TEST(Stringify_WithOzmarTypePtr_ProducesTypeName)
    {
        CHECK_EQUAL("Object", Stringify(TypeOf<Object>(), "no operator"));
    }
}

// Every suite of the program, for the naming rule below.
INTEGRATION_TEST_SUITE(Testing)
{
    // Orders suite names byte by byte, as the engine string's comparison does.
    struct SuiteNameLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };

    // One case per suite name, in name order. TemplatedTest is named after
    // what it tests and is left out. Every test process makes these cases at
    // start-up, so the names are the tests' own static texts rather than
    // copies, and the factory tests' names come from the index the runner's
    // filters read too.
    void AllTestSuiteNames(Testing::TestCaseEmitter<const char*>& emitter)
    {
        std::set<const char*, SuiteNameLess> suiteNames;
        // The factory tests and the generated tests made so far: this
        // generator runs among the others at start-up, so only some of the
        // parametric instances exist yet.
        Testing::GetRegisteredTestIndex().ForEachTestDetails([&](const UnitTest::TestDetails& details) {
            suiteNames.insert(details.suiteName);
        });

        // Every parametric test, whose instances may not exist yet.
        for (const Testing::ParametricTestBase* test = Testing::ParametricTestBase::GetFirstParametricTest(); test != nullptr; test = test->GetNext())
            suiteNames.insert(test->GetSuiteName());

        suiteNames.erase("TemplatedTest");

        for (const char* suite : suiteNames)
            emitter.WithValues(suite);
    }

    // A name ending in "Test" or "Tests" says nothing that a suite name does
    // not say already.
    PARAMETRIC_TEST(TestSuite_DoesNotHave_TestsPostfix, AllTestSuiteNames, const char* suiteName)
    {
        CHECK(!EndsWith(suiteName, "Test"));
        CHECK(!EndsWith(suiteName, "Tests"));
    }
}
