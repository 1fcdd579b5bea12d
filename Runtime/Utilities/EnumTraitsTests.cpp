#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/EnumTraits.h"

// Hand-written traits of a plain enumeration, before any use of them.
enum TestEnumWithCustomTraits
{
    kCustomOne = 1,
    kCustomTwo = 3,
    kCustomCat = 10,
};

namespace EnumTraits
{
    template<>
    unsigned long Count<TestEnumWithCustomTraits>()
    {
        return 3;
    }

    template<>
    const char* const* GetNames<TestEnumWithCustomTraits>()
    {
        static const char* const names[] = { "One", "Two", "Cat" };
        return names;
    }

    template<>
    const int* GetValues<TestEnumWithCustomTraits>()
    {
        static const int values[] = { 1, 3, 10 };
        return values;
    }

    template<>
    bool IsFlags<TestEnumWithCustomTraits>()
    {
        return false;
    }

    template<>
    int ToInt<TestEnumWithCustomTraits>(TestEnumWithCustomTraits value)
    {
        return static_cast<int>(value);
    }

    template<>
    TestEnumWithCustomTraits FromIntUnchecked<TestEnumWithCustomTraits>(int value)
    {
        return static_cast<TestEnumWithCustomTraits>(value);
    }
}

UNIT_TEST_SUITE(EnumTraits)
{
    REFLECTABLE_ENUM(EnumWithNoInitializers, Zero, One, Two);
    REFLECTABLE_ENUM(EnumWithInitializers, Red = 1, Green = 7, Blue = 10);
    REFLECTABLE_ENUM(EnumWithReflectionInfo, One ENUM_ANNOTATION("First") = 1, Two = 2, Three = 10);
    REFLECTABLE_ENUM(EnumWithAnnotations, Red ENUM_ANNOTATION("A red color") = 1, Green ENUM_ANNOTATION("A green color"),
        Blue ENUM_ANNOTATION("A blue color"));
    REFLECTABLE_ENUM(EnumWithMixedValuesAndAnnotations, Red ENUM_ANNOTATION("A red color") = 1, Green ENUM_ANNOTATION("A green color"),
        Blue ENUM_ANNOTATION("A blue color"), White = 7, Black ENUM_ANNOTATION("Black"));
    REFLECTABLE_ENUM(EnumWithExtremeValues, AlmostSmallest = -2147483647, MinusTen = -10, Smallest = -2147483647 - 1, Largest = 2147483647);
    REFLECTABLE_FLAGS_ENUM(EnumWithFlagsEnabled, Nothing = 0, Flag1 = 1, Flag2 = 2, OldNameForFlag3 = 4, Flag3 = 4, Flag4 = 8,
        Flag3And4 = Flag3 | Flag4, Everything = 15);

    struct TypeWithFlags
    {
        REFLECTABLE_FLAGS_ENUM(Options, None = 0, Visible = 1, Locked = 2, Hidden = 4);
    };

    enum EnumWithNoTraits
    {
        kNoTraitsFirst = 1,
        kNoTraitsSecond = 2,
        kNoTraitsThird = 3,
    };

    TEST(GetNames_Returns_NamesOfValuesInEnum)
    {
        const char* const* names = EnumTraits::GetNames<EnumWithNoInitializers>();
        CHECK_EQUAL("Zero", names[0]);
        CHECK_EQUAL("One", names[1]);
        CHECK_EQUAL("Two", names[2]);
    }

    TEST(GetValues_Returns_ValuesInEnum)
    {
        const int* values = EnumTraits::GetValues<EnumWithNoInitializers>();
        CHECK_EQUAL(0, values[0]);
        CHECK_EQUAL(1, values[1]);
        CHECK_EQUAL(2, values[2]);
    }

    TEST(IsValidName_WithNamedValueInEnum_ReturnsTrue)
    {
        CHECK(EnumTraits::IsValidName<EnumWithNoInitializers>("One"));
    }

    TEST(IsValidName_WithNameNotInEnum_ReturnsFalse)
    {
        CHECK(!EnumTraits::IsValidName<EnumWithNoInitializers>("Horse"));
    }

    TEST(IsValidName_WhenIgnoringCase_ReturnsTrueWithMiscasedName)
    {
        CHECK(EnumTraits::IsValidName<EnumWithNoInitializers>("one", true));
    }

    TEST(IsValidName_WhenNotIgnoringCase_RejectsMiscasedName)
    {
        CHECK(!EnumTraits::IsValidName<EnumWithNoInitializers>("one", false));
    }

    TEST(IsValidValue_WithValueInEnum_ReturnsTrue)
    {
        CHECK(EnumTraits::IsValidValue<EnumWithNoInitializers>(1));
    }

    TEST(IsValidValue_WithValueNotInEnum_ReturnsFalse)
    {
        CHECK(!EnumTraits::IsValidValue<EnumWithNoInitializers>(3));
    }

    TEST(ToString_ReturnsMatchingNameInEnum_ForValue)
    {
        CHECK_EQUAL("Zero", EnumTraits::ToString<EnumWithNoInitializers>(EnumWithNoInitializers::Zero));
        CHECK_EQUAL("One", EnumTraits::ToString<EnumWithNoInitializers>(EnumWithNoInitializers::One));
        CHECK_EQUAL("Two", EnumTraits::ToString<EnumWithNoInitializers>(EnumWithNoInitializers::Two));
    }

    TEST(FromString_ReturnsMatchingEnumValue_ForName)
    {
        CHECK_EQUAL(EnumWithNoInitializers::Zero, EnumTraits::FromString<EnumWithNoInitializers>("Zero"));
        CHECK_EQUAL(EnumWithNoInitializers::One, EnumTraits::FromString<EnumWithNoInitializers>("One"));
        CHECK_EQUAL(EnumWithNoInitializers::Two, EnumTraits::FromString<EnumWithNoInitializers>("Two"));
    }

    TEST(ToInt_ConvertsEnumValue_ToRawInteger)
    {
        CHECK_EQUAL(0, EnumTraits::ToInt<EnumWithNoInitializers>(EnumWithNoInitializers::Zero));
        CHECK_EQUAL(1, EnumTraits::ToInt<EnumWithNoInitializers>(EnumWithNoInitializers::One));
        CHECK_EQUAL(2, EnumTraits::ToInt<EnumWithNoInitializers>(EnumWithNoInitializers::Two));
    }

    TEST(FromInt_ConvertsRawInteger_ToEnumValue)
    {
        CHECK_EQUAL(EnumWithNoInitializers::Zero, EnumTraits::FromInt<EnumWithNoInitializers>(0));
        CHECK_EQUAL(EnumWithNoInitializers::One, EnumTraits::FromInt<EnumWithNoInitializers>(1));
        CHECK_EQUAL(EnumWithNoInitializers::Two, EnumTraits::FromInt<EnumWithNoInitializers>(2));
    }

    TEST(GetNames_DoesNotInclude_Initializers)
    {
        const char* const* names = EnumTraits::GetNames<EnumWithInitializers>();
        CHECK_EQUAL("Red", names[0]);
        CHECK_EQUAL("Green", names[1]);
        CHECK_EQUAL("Blue", names[2]);
    }

    TEST(GetValues_DoesNotInclude_ValuesThatAreNotDeclared)
    {
        const int* values = EnumTraits::GetValues<EnumWithInitializers>();
        CHECK_EQUAL(1, values[0]);
        CHECK_EQUAL(7, values[1]);
        CHECK_EQUAL(10, values[2]);
    }

    TEST(IsValidValue_DoesNotReturnTrue_WhenValueWasSkipped)
    {
        CHECK(!EnumTraits::IsValidValue<EnumWithInitializers>(5));
    }

    TEST(GetReflectionInfo_Returns_AllNamesValuesAndAnnotations)
    {
        const EnumTraits::ReflectionInfo& info = EnumTraits::GetReflectionInfo<EnumWithReflectionInfo>();
        CHECK_EQUAL(3u, info.count);
        CHECK_EQUAL("One", info.names[0]);
        CHECK_EQUAL("Two", info.names[1]);
        CHECK_EQUAL("Three", info.names[2]);
        CHECK_EQUAL(1, info.values[0]);
        CHECK_EQUAL(2, info.values[1]);
        CHECK_EQUAL(10, info.values[2]);
        CHECK_EQUAL("First", info.annotations[0]);
        CHECK_EQUAL((const char*)nullptr, info.annotations[1]);
        CHECK_EQUAL((const char*)nullptr, info.annotations[2]);
        CHECK(!info.isFlags);
    }

    TEST(GetReflectionInfo_ReturnsSameInstance_ForGivenType)
    {
        CHECK(&EnumTraits::GetReflectionInfo<EnumWithNoInitializers>() == &EnumTraits::GetReflectionInfo<EnumWithNoInitializers>());
    }

    TEST(ReflectionInfo_GetNameForValue_ReturnsNamesForValues)
    {
        const EnumTraits::ReflectionInfo& info = EnumTraits::GetReflectionInfo<EnumWithReflectionInfo>();
        CHECK_EQUAL("One", info.GetNameForValue(1));
        CHECK_EQUAL("Two", info.GetNameForValue(2));
        CHECK_EQUAL("Three", info.GetNameForValue(10));
        CHECK_EQUAL((const char*)nullptr, info.GetNameForValue(3));
    }

    TEST(GetNames_DoesNotInclude_Annotations)
    {
        const char* const* names = EnumTraits::GetNames<EnumWithAnnotations>();
        CHECK_EQUAL("Red", names[0]);
        CHECK_EQUAL("Green", names[1]);
        CHECK_EQUAL("Blue", names[2]);
    }

    TEST(GetValues_IsNotAffectedBy_PresenceOfAnnotations)
    {
        const int* values = EnumTraits::GetValues<EnumWithAnnotations>();
        CHECK_EQUAL(1, values[0]);
        CHECK_EQUAL(2, values[1]);
        CHECK_EQUAL(3, values[2]);
    }

    TEST(GetAnnotations_Retrieves_SimpleStringsFromDeclarations)
    {
        const char* const* annotations = EnumWithAnnotations::Annotations();
        CHECK_EQUAL("A red color", annotations[0]);
        CHECK_EQUAL("A green color", annotations[1]);
        CHECK_EQUAL("A blue color", annotations[2]);
    }

    TEST(Annotations_CanBeProvided_WithoutExplicitValues)
    {
        typedef EnumWithMixedValuesAndAnnotations E;
        CHECK_EQUAL(1, EnumTraits::ToInt<E>(E::Red));
        CHECK_EQUAL(2, EnumTraits::ToInt<E>(E::Green));
        CHECK_EQUAL(3, EnumTraits::ToInt<E>(E::Blue));
        CHECK_EQUAL(7, EnumTraits::ToInt<E>(E::White));
        CHECK_EQUAL(8, EnumTraits::ToInt<E>(E::Black));
        const int* values = EnumTraits::GetValues<E>();
        CHECK_EQUAL(1, values[0]);
        CHECK_EQUAL(2, values[1]);
        CHECK_EQUAL(3, values[2]);
        CHECK_EQUAL(7, values[3]);
        CHECK_EQUAL(8, values[4]);
        const char* const* annotations = E::Annotations();
        CHECK_EQUAL("A red color", annotations[0]);
        CHECK_EQUAL("A green color", annotations[1]);
        CHECK_EQUAL("A blue color", annotations[2]);
        CHECK_EQUAL((const char*)nullptr, annotations[3]);
        CHECK_EQUAL("Black", annotations[4]);
    }

    TEST(Enum_WithExtremeValues_RecievesValuesCorrectly)
    {
        typedef EnumWithExtremeValues E;
        CHECK_EQUAL(-2147483647, EnumTraits::ToInt<E>(E::AlmostSmallest));
        CHECK_EQUAL(-10, EnumTraits::ToInt<E>(E::MinusTen));
        CHECK_EQUAL(-2147483647 - 1, EnumTraits::ToInt<E>(E::Smallest));
        CHECK_EQUAL(2147483647, EnumTraits::ToInt<E>(E::Largest));
        const int* values = EnumTraits::GetValues<E>();
        CHECK_EQUAL(-2147483647, values[0]);
        CHECK_EQUAL(-10, values[1]);
        CHECK_EQUAL(-2147483647 - 1, values[2]);
        CHECK_EQUAL(2147483647, values[3]);
    }

    TEST(Enum_CanDefine_CustomTraits)
    {
        CHECK_EQUAL(3u, EnumTraits::Count<TestEnumWithCustomTraits>());
        CHECK_EQUAL(1, EnumTraits::ToInt(kCustomOne));
        CHECK_EQUAL(3, EnumTraits::ToInt(kCustomTwo));
        CHECK_EQUAL(10, EnumTraits::ToInt(kCustomCat));
        CHECK_EQUAL(1, EnumTraits::ToInt(EnumTraits::FromString<TestEnumWithCustomTraits>("One")));
        CHECK(EnumTraits::IsValidValue<TestEnumWithCustomTraits>(3));
        CHECK(!EnumTraits::IsValidValue<TestEnumWithCustomTraits>(4));
    }

    TEST(IsFlags_IsFalse_ForNormalReflectableEnum)
    {
        CHECK(!EnumTraits::IsFlags<EnumWithInitializers>());
    }

    TEST(IsFlags_IsTrue_ForReflectableFlagsEnum)
    {
        CHECK(EnumTraits::IsFlags<EnumWithFlagsEnabled>());
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryOr)
    {
        const EnumWithFlagsEnabled result = EnumWithFlagsEnabled::Flag1 | EnumWithFlagsEnabled::Flag2;
        CHECK_EQUAL(3, EnumTraits::ToInt<EnumWithFlagsEnabled>(result));
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryAnd)
    {
        const EnumWithFlagsEnabled result = EnumWithFlagsEnabled::Flag3And4 & EnumWithFlagsEnabled::Flag4;
        CHECK(result == EnumWithFlagsEnabled::Flag4);
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryXor)
    {
        const EnumWithFlagsEnabled result = EnumWithFlagsEnabled::Everything ^ EnumWithFlagsEnabled::Flag3And4;
        CHECK(result == (EnumWithFlagsEnabled::Flag1 | EnumWithFlagsEnabled::Flag2));
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryOrAssignment)
    {
        EnumWithFlagsEnabled value = EnumWithFlagsEnabled::Flag1;
        value |= EnumWithFlagsEnabled::Flag2;
        CHECK_EQUAL(3, EnumTraits::ToInt<EnumWithFlagsEnabled>(value));
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryAndAssignment)
    {
        EnumWithFlagsEnabled value = EnumWithFlagsEnabled::Everything;
        value &= EnumWithFlagsEnabled::Flag2;
        CHECK(value == EnumWithFlagsEnabled::Flag2);
    }

    TEST(ReflectableFlagsEnum_DoesSupport_BinaryXorAssignment)
    {
        EnumWithFlagsEnabled value = EnumWithFlagsEnabled::Flag1;
        value ^= EnumWithFlagsEnabled::Flag3;
        CHECK_EQUAL(5, EnumTraits::ToInt<EnumWithFlagsEnabled>(value));
    }

    TEST(IsValidValue_WithCombinedFlags_ReturnsTrue)
    {
        CHECK(EnumTraits::IsValidValue<EnumWithFlagsEnabled>(3));
    }

    TEST(IsValidValue_WithInvalidCombinedFlags_ReturnsFalse)
    {
        CHECK(!EnumTraits::IsValidValue<EnumWithFlagsEnabled>(31));
    }

    TEST(FromString_WithFlagsEnum_CanParseCommaSeparatedString)
    {
        CHECK_EQUAL(3, EnumTraits::ToInt<EnumWithFlagsEnabled>(EnumTraits::FromString<EnumWithFlagsEnabled>("Flag1, Flag2")));
    }

    TEST(ToString_WithFlagsEnum_SingleValueGeneratesSimpleString)
    {
        CHECK_EQUAL("Flag1", EnumTraits::ToString<EnumWithFlagsEnabled>(EnumWithFlagsEnabled::Flag1));
    }

    TEST(ToString_WithFlagsEnum_CombinedValueGeneratesCommaSeparatedString)
    {
        CHECK_EQUAL("Flag1, Flag2", EnumTraits::ToString<EnumWithFlagsEnabled>(EnumTraits::FromIntUnchecked<EnumWithFlagsEnabled>(3)));
    }

    TEST(ToString_WithFlagsEnum_DoesNotGenerateBothLargeAndSmallMasks)
    {
        CHECK_EQUAL("Flag1, Flag3And4", EnumTraits::ToString<EnumWithFlagsEnabled>(EnumTraits::FromIntUnchecked<EnumWithFlagsEnabled>(13)));
        CHECK_EQUAL("Everything", EnumTraits::ToString<EnumWithFlagsEnabled>(EnumTraits::FromIntUnchecked<EnumWithFlagsEnabled>(15)));
    }

    TEST(ToString_WithNothingEntryOfFlagsEnum_DoesStringifyCorrectly)
    {
        CHECK_EQUAL("Nothing", EnumTraits::ToString<EnumWithFlagsEnabled>(EnumTraits::FromIntUnchecked<EnumWithFlagsEnabled>(0)));
    }

    TEST(FlagsEnumEnclosedInType_DoesDeclare_EnumFlagsHelpers)
    {
        TypeWithFlags::Options options = TypeWithFlags::Options::Visible | TypeWithFlags::Options::Locked;
        CHECK((options & TypeWithFlags::Options::Locked) == TypeWithFlags::Options::Locked);
        options ^= TypeWithFlags::Options::Visible;
        CHECK(options == TypeWithFlags::Options::Locked);
    }

    TEST(ToInt_WithEnumWithNoTraits_StillConvertsToInt)
    {
        CHECK_EQUAL(1, EnumTraits::ToInt(kNoTraitsFirst));
        CHECK_EQUAL(2, EnumTraits::ToInt(kNoTraitsSecond));
        CHECK_EQUAL(3, EnumTraits::ToInt(kNoTraitsThird));
    }

    TEST(FromIntUnchecked_WithEnumWithNoTraits_ConvertToEnumType)
    {
        CHECK(EnumTraits::FromIntUnchecked<EnumWithNoTraits>(1) == kNoTraitsFirst);
        CHECK(EnumTraits::FromIntUnchecked<EnumWithNoTraits>(2) == kNoTraitsSecond);
        CHECK(EnumTraits::FromIntUnchecked<EnumWithNoTraits>(3) == kNoTraitsThird);
    }
}
