#include "Runtime/Testing/Testing.h"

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

    struct TypeWithStreamingOperatorForPointers
    {
        int value;
    };

    UnitTest::MemoryOutStream& operator<<(UnitTest::MemoryOutStream& stream, TypeWithStreamingOperatorForPointers const* object)
    {
        return stream << object->value;
    }

    struct TypeWithoutStreamingOperator
    {
        int value;
    };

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
}
