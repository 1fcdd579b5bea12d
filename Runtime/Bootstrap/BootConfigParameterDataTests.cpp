#include "Runtime/Bootstrap/BootConfigParameterData.h"

#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/EnumTraits.h"

#include <stdint.h>

namespace
{
    REFLECTABLE_ENUM(BootConfigParameterTestEnum, Value1 = 0, Value2 = 1, Value3 = 2, Value4 = 3, Value5 = 4, Value6 = 5);

    // Numbers and enumerators compare as numbers, texts by their contents.
    template<typename T>
    void CheckValue(const T& expected, const T& actual, int line)
    {
        UnitTest::CheckEqual(UnitTest::CheckSite{ __FILE__, line }, expected, actual);
    }

    void CheckValue(const BootConfigParameterTestEnum& expected, const BootConfigParameterTestEnum& actual, int line)
    {
        UnitTest::CheckEqual(UnitTest::CheckSite{ __FILE__, line }, int(expected), int(actual));
    }

    template<typename T>
    struct ParameterFixture
    {
        explicit ParameterFixture(T defaultValue)
            : defaultValue(defaultValue)
            , parameter(data, "parameter", defaultValue)
        {
        }

        void CheckParameterValue(const T& expected, int line) { CheckValue(expected, static_cast<T>(parameter), line); }
        void CheckParameterValueIsNull(int line)
        {
            UnitTest::CheckNull(static_cast<T>(parameter), "static_cast<T>(parameter)", __FILE__, line);
        }

        T defaultValue;
        BootConfig::Data data;
        BootConfig::ParameterData<T> parameter;
    };

#define CHECK_PARAMETER_VALUE(expected) CheckParameterValue(expected, __LINE__)

    struct EnumFixture : ParameterFixture<BootConfigParameterTestEnum>
    {
        EnumFixture() : ParameterFixture(BootConfigParameterTestEnum::Value5) {}
    };
    struct UInt32Fixture : ParameterFixture<uint32_t>
    {
        UInt32Fixture() : ParameterFixture(363446717u) {}
    };
    struct UInt64Fixture : ParameterFixture<uint64_t>
    {
        UInt64Fixture() : ParameterFixture(7254700626004459871ull) {}
    };
    struct SInt32Fixture : ParameterFixture<int32_t>
    {
        SInt32Fixture() : ParameterFixture(-363446717) {}
    };
    struct SInt64Fixture : ParameterFixture<int64_t>
    {
        SInt64Fixture() : ParameterFixture(-7254700626004459871ll) {}
    };
    struct BoolFalseFixture : ParameterFixture<bool>
    {
        BoolFalseFixture() : ParameterFixture(false) {}
    };
    struct BoolTrueFixture : ParameterFixture<bool>
    {
        BoolTrueFixture() : ParameterFixture(true) {}
    };
    struct StringFixture : ParameterFixture<const char*>
    {
        StringFixture() : ParameterFixture("<default>") {}
    };
}

// The four tests of one scalar type: a missing key, a key without value and
// a text that does not parse give the default; the valid text its value.
#define BOOT_CONFIG_SCALAR_PARAMETER_TESTS(Type, validText, expected)              \
    TEST_FIXTURE(Type##Fixture, Type##_ReturnDefaultValue_ForNonExistentKey)       \
    {                                                                              \
        CHECK_PARAMETER_VALUE(defaultValue);                                       \
    }                                                                              \
    TEST_FIXTURE(Type##Fixture, Type##_ReturnDefaultValue_ForKeyWithNoValue)       \
    {                                                                              \
        data.Append("parameter", nullptr);                                         \
        CHECK_PARAMETER_VALUE(defaultValue);                                       \
    }                                                                              \
    TEST_FIXTURE(Type##Fixture, Type##_ReturnDefaultValue_ForKeyWithInvalidValue)  \
    {                                                                              \
        data.Append("parameter", "can't parse this");                              \
        CHECK_PARAMETER_VALUE(defaultValue);                                       \
    }                                                                              \
    TEST_FIXTURE(Type##Fixture, Type##_MatchesValue_ForExistingKey)                \
    {                                                                              \
        data.Append("parameter", validText);                                       \
        CHECK_PARAMETER_VALUE(expected);                                           \
    }

UNIT_TEST_SUITE(BootConfigParameterData)
{
    BOOT_CONFIG_SCALAR_PARAMETER_TESTS(Enum, "value3", BootConfigParameterTestEnum(BootConfigParameterTestEnum::Value3))
    BOOT_CONFIG_SCALAR_PARAMETER_TESTS(UInt32, "2064142063", 2064142063u)
    BOOT_CONFIG_SCALAR_PARAMETER_TESTS(UInt64, "4781200341985000519", 4781200341985000519ull)
    BOOT_CONFIG_SCALAR_PARAMETER_TESTS(SInt32, "-2064142063", -2064142063)
    BOOT_CONFIG_SCALAR_PARAMETER_TESTS(SInt64, "-4781200341985000519", -4781200341985000519ll)

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnDefaultValue_ForNonExistentKey)
    {
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnTrue_ForKeyWithNoValue)
    {
        data.Append("parameter", nullptr);
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnTrue_ForKeyWithEmptyStringValue)
    {
        data.Append("parameter", "");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnDefaultValue_ForKeyWithInvalidValue)
    {
        data.Append("parameter", "can't parse this");
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnsTrue_ForExistingKeyWithValueTrue)
    {
        data.Append("parameter", "true");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnsTrue_ForExistingKeyWithValueYes)
    {
        data.Append("parameter", "yes");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnsTrue_ForExistingKeyWithValueOne)
    {
        data.Append("parameter", "1");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolFalseFixture, Bool_WithFalseAsDefault_ReturnsTrue_ForExistingKeyWithValueOn)
    {
        data.Append("parameter", "on");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnDefaultValue_ForNonExistentKey)
    {
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnTrue_ForKeyWithNoValue)
    {
        data.Append("parameter", nullptr);
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnTrue_ForKeyWithEmptyStringValue)
    {
        data.Append("parameter", "");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnDefaultValue_ForKeyWithInvalidValue)
    {
        data.Append("parameter", "can't parse this");
        CHECK_PARAMETER_VALUE(true);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnsFalse_ForExistingKeyWithValueFalse)
    {
        data.Append("parameter", "false");
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnsFalse_ForExistingKeyWithValueNo)
    {
        data.Append("parameter", "no");
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnsFalse_ForExistingKeyWithValueZero)
    {
        data.Append("parameter", "0");
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(BoolTrueFixture, Bool_WithTrueAsDefault_ReturnsFalse_ForExistingKeyWithValueOff)
    {
        data.Append("parameter", "off");
        CHECK_PARAMETER_VALUE(false);
    }

    TEST_FIXTURE(StringFixture, String_ReturnDefaultValue_ForNonExistentKey)
    {
        CHECK_PARAMETER_VALUE("<default>");
    }

    TEST_FIXTURE(StringFixture, String_ReturnNull_ForKeyWithNoValue)
    {
        data.Append("parameter", nullptr);
        CheckParameterValueIsNull(__LINE__);
    }

    TEST_FIXTURE(StringFixture, String_MatchesValue_ForExistingKey)
    {
        data.Append("parameter", "random string 448056701");
        CHECK_PARAMETER_VALUE("random string 448056701");
    }

    TEST_FIXTURE(UInt32Fixture, MultiValueParameter_ReturnCorrectCount_ForMultipleValues)
    {
        data.Append("parameter", "1");
        data.Append("parameter", "2");
        CHECK_EQUAL(2u, parameter.GetValueCount());
    }

    TEST_FIXTURE(UInt32Fixture, MultiValueParameter_ReturnCorrectValues_ForMultipleValues)
    {
        data.Append("parameter", "1");
        data.Append("parameter", "2");
        CHECK_EQUAL(1u, parameter[0]);
        CHECK_EQUAL(2u, parameter[1]);
    }

    TEST_FIXTURE(UInt32Fixture, MultiValueParameter_ReturnDefaultValue_ForOutOfBoundsAccess)
    {
        data.Append("parameter", "1");
        data.Append("parameter", "2");
        CHECK_EQUAL(defaultValue, parameter[3]);
        CHECK_EQUAL(defaultValue, parameter[448056701]);
    }
}
