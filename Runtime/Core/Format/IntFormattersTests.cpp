#include "Runtime/Core/Format/IntFormatters.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/AllocationLoggingFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <limits>

UNIT_TEST_SUITE(IntFormatters)
{
    void IntegerFormattingExpressions(Testing::TestCaseEmitter<int, const char*, const char*>& emitter)
    {
        emitter.WithValues(1, "D", "1");
        emitter.WithValues(-1, "D", "-1");
        emitter.WithValues(1, "D2", "01");
        emitter.WithValues(-1, "D2", "-01");
        emitter.WithValues(1, "D4", "0001");
        emitter.WithValues(-1, "D4", "-0001");
        emitter.WithValues(12345, "D4", "12345");
        emitter.WithValues(-12345, "D4", "-12345");
        emitter.WithValues(123, "F0", "123");
        emitter.WithValues(-123, "F0", "-123");
        emitter.WithValues(123, "F2", "123.00");
        emitter.WithValues(-123, "F2", "-123.00");
        emitter.WithValues(0, "E3", "0.000E+000");
        emitter.WithValues(1, "E3", "1.000E+000");
        emitter.WithValues(10, "E3", "1.000E+001");
        emitter.WithValues(123, "E3", "1.230E+002");
        emitter.WithValues(123456, "E3", "1.235E+005");
        emitter.WithValues(0, "G", "0");
        emitter.WithValues(1, "G", "1");
        emitter.WithValues(12345, "G", "12345");
        emitter.WithValues(12345, "G5", "12345");
        emitter.WithValues(12345, "G3", "1.235E+04");
        emitter.WithValues(0, "x4", "0000");
        emitter.WithValues(439041101, "x8", "1a2b3c4d");
        emitter.WithValues(6699, "X4", "1A2B");
        emitter.WithValues(-1, "X10", "00FFFFFFFF");
        emitter.WithValues(-2, "X0", "FFFFFFFE");
        emitter.WithValues(-2, "X1", "FFFFFFFE");
        emitter.WithValues(-100, "X9", "0FFFFFF9C");
    }

    PARAMETRIC_TEST(FormatValueTo_IntegerFormatExpression, IntegerFormattingExpressions, int value, const char* expression, const char* expected)
    {
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref(expression, strlen(expression)));
        CHECK_EQUAL(expected, output);
    }

    PARAMETRIC_TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_DoesNotAllocate, IntegerFormattingExpressions, int value, const char* expression, const char* expected)
    {
        (void)expected;
        core::string output(kMemString);
        output.reserve(100);
        StartLoggingAllocations(0);
        core::FormatValueTo(output, value, core::string_ref(expression, strlen(expression)));
        StopLoggingAllocations();
        ForgetAllocationsWithLabel(kMemTempAllocId);
        CHECK(allocations.empty());
    }

    template<typename T>
    core::string TestFormatHelper(T value, const char* expression)
    {
        core::string output(kMemTempAlloc);
        core::FormatValueTo(output, value, core::string_ref(expression, strlen(expression)));
        return output;
    }

    TEST(HexFormatMinusOne)
    {
        CHECK_EQUAL("FF", TestFormatHelper<int8_t>(-1, "X"));
        CHECK_EQUAL("FFFF", TestFormatHelper<int16_t>(-1, "X"));
        CHECK_EQUAL("FFFFFFFF", TestFormatHelper<int32_t>(-1, "X"));
        CHECK_EQUAL("FFFFFFFFFFFFFFFF", TestFormatHelper<int64_t>(-1, "X"));
    }

    TEST(HexFormatMinSignedInteger)
    {
        CHECK_EQUAL("80", TestFormatHelper(std::numeric_limits<int8_t>::min(), "X"));
        CHECK_EQUAL("8000", TestFormatHelper(std::numeric_limits<int16_t>::min(), "X"));
        CHECK_EQUAL("80000000", TestFormatHelper(std::numeric_limits<int32_t>::min(), "X"));
        CHECK_EQUAL("8000000000000000", TestFormatHelper(std::numeric_limits<int64_t>::min(), "X"));
    }

    TEST(HexFormatMaxSignedInteger)
    {
        CHECK_EQUAL("7F", TestFormatHelper(std::numeric_limits<int8_t>::max(), "X"));
        CHECK_EQUAL("7FFF", TestFormatHelper(std::numeric_limits<int16_t>::max(), "X"));
        CHECK_EQUAL("7FFFFFFF", TestFormatHelper(std::numeric_limits<int32_t>::max(), "X"));
        CHECK_EQUAL("7FFFFFFFFFFFFFFF", TestFormatHelper(std::numeric_limits<int64_t>::max(), "X"));
    }

    TEST(FixedPointFormatMinSignedInteger)
    {
        CHECK_EQUAL("-128.00", TestFormatHelper(std::numeric_limits<int8_t>::min(), "f"));
        CHECK_EQUAL("-32768.00", TestFormatHelper(std::numeric_limits<int16_t>::min(), "f"));
        CHECK_EQUAL("-2147483648.00", TestFormatHelper(std::numeric_limits<int32_t>::min(), "f"));
        CHECK_EQUAL("-9223372036854775808.00", TestFormatHelper(std::numeric_limits<int64_t>::min(), "f"));
    }

    TEST(FixedPointFormatMaxSignedInteger)
    {
        CHECK_EQUAL("127.00", TestFormatHelper(std::numeric_limits<int8_t>::max(), "f"));
        CHECK_EQUAL("32767.00", TestFormatHelper(std::numeric_limits<int16_t>::max(), "f"));
        CHECK_EQUAL("2147483647.00", TestFormatHelper(std::numeric_limits<int32_t>::max(), "f"));
        CHECK_EQUAL("9223372036854775807.00", TestFormatHelper(std::numeric_limits<int64_t>::max(), "f"));
    }

    TEST(ExpFormatMinSignedInteger)
    {
        CHECK_EQUAL("-1.280000e+002", TestFormatHelper(std::numeric_limits<int8_t>::min(), "e"));
        CHECK_EQUAL("-3.276800e+004", TestFormatHelper(std::numeric_limits<int16_t>::min(), "e"));
        CHECK_EQUAL("-2.147484e+009", TestFormatHelper(std::numeric_limits<int32_t>::min(), "e"));
        CHECK_EQUAL("-9.223372e+018", TestFormatHelper(std::numeric_limits<int64_t>::min(), "e"));
    }

    TEST(ExpFormatMaxSignedInteger)
    {
        CHECK_EQUAL("1.270000e+002", TestFormatHelper(std::numeric_limits<int8_t>::max(), "e"));
        CHECK_EQUAL("3.276700e+004", TestFormatHelper(std::numeric_limits<int16_t>::max(), "e"));
        CHECK_EQUAL("2.147484e+009", TestFormatHelper(std::numeric_limits<int32_t>::max(), "e"));
        CHECK_EQUAL("9.223372e+018", TestFormatHelper(std::numeric_limits<int64_t>::max(), "e"));
    }

    TEST(DecimalFormatMinSignedInteger)
    {
        CHECK_EQUAL("-128", TestFormatHelper(std::numeric_limits<int8_t>::min(), "d"));
        CHECK_EQUAL("-32768", TestFormatHelper(std::numeric_limits<int16_t>::min(), "d"));
        CHECK_EQUAL("-2147483648", TestFormatHelper(std::numeric_limits<int32_t>::min(), "d"));
        CHECK_EQUAL("-9223372036854775808", TestFormatHelper(std::numeric_limits<int64_t>::min(), "d"));
    }

    TEST(DecimalFormatMaxSignedInteger)
    {
        CHECK_EQUAL("127", TestFormatHelper(std::numeric_limits<int8_t>::max(), "d"));
        CHECK_EQUAL("32767", TestFormatHelper(std::numeric_limits<int16_t>::max(), "d"));
        CHECK_EQUAL("2147483647", TestFormatHelper(std::numeric_limits<int32_t>::max(), "d"));
        CHECK_EQUAL("9223372036854775807", TestFormatHelper(std::numeric_limits<int64_t>::max(), "d"));
    }
}

PERFORMANCE_TEST_SUITE(IntFormatters)
{
    const size_t kSampleCount = 1000000;

    struct Fixture
    {
        Fixture()
            : m_Output(kMemString)
        {
            m_Output.reserve(100);
        }

        // Filled once per type from the C library's generator, then shared by
        // every expression of that type for the rest of the process.
        template<typename T>
        static dynamic_array<T>& GetSharedTestData()
        {
            static dynamic_array<T> samples(kMemDynamicArray);
            if (samples.empty())
            {
                samples.resize_uninitialized(kSampleCount);
                for (size_t i = 0; i < kSampleCount; ++i)
                {
                    const int r1 = rand();
                    const int r2 = rand();
                    const int r3 = rand();
                    const int32_t product = int32_t(uint32_t(r2) * uint32_t(r3));
                    samples[i] = T(product / (r1 / 100 + 1));
                }
            }
            return samples;
        }

        core::string m_Output;
    };

    void IntegerFormatStrings(Testing::TestCaseEmitter<const char*>& emitter)
    {
        const char* const expressions[] = { "D3", "D10", "F3", "F10", "E3", "E10", "X3", "X10", "G" };
        for (const char* expression : expressions)
            emitter.WithValues(expression);
    }

    // One parametric fixture test per integer type, named after the type.
    template<typename T>
    class FormatOneMillionRandomNumbers : public Fixture
    {
    public:
        typedef void (*Function)(const char*);
        typedef Testing::ParametricTestTraits<Function>::TestCase TestCase;

        explicit FormatOneMillionRandomNumbers(const TestCase& testCase)
            : m_TestCase(testCase)
        {
        }

        static void GenerateTestCases(Testing::ParametricTestTraits<Function>::Emitter& emitter) { IntegerFormatStrings(emitter); }
        static void CreateAttributes(Testing::TestAttributeList&) {}

        void RunImpl(const char* expression)
        {
            const dynamic_array<T>& samples = GetSharedTestData<T>();
            const core::string_ref valueFormat(expression, strlen(expression));
            size_t index = 0;
            PERFORMANCE_TEST_LOOP(kSampleCount, -1)
            {
                m_Output.clear();
                core::FormatValueTo(m_Output, PreventOptimization(samples[index]), valueFormat);
                PreventOptimization(m_Output);
                if (++index == kSampleCount)
                    index = 0;
            }
        }

        const TestCase& m_TestCase;
    };

#define INT_FORMATTERS_PERFORMANCE_TEST(Type, TypeName)                                                                              \
    static Testing::ParametricTestWithFixture<FormatOneMillionRandomNumbers<Type> > parametricTestFormatOneMillionRandomNumbers##TypeName( \
        "FormatOneMillionRandomNumbers<" #TypeName ">", UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, "Fixture");

    INT_FORMATTERS_PERFORMANCE_TEST(int8_t, SInt8)
    INT_FORMATTERS_PERFORMANCE_TEST(uint8_t, UInt8)
    INT_FORMATTERS_PERFORMANCE_TEST(int16_t, SInt16)
    INT_FORMATTERS_PERFORMANCE_TEST(uint16_t, UInt16)
    INT_FORMATTERS_PERFORMANCE_TEST(int32_t, SInt32)
    INT_FORMATTERS_PERFORMANCE_TEST(uint32_t, UInt32)
    INT_FORMATTERS_PERFORMANCE_TEST(int64_t, SInt64)
    INT_FORMATTERS_PERFORMANCE_TEST(uint64_t, UInt64)
#undef INT_FORMATTERS_PERFORMANCE_TEST
}

UNIT_TEST_SUITE(IntFormatterEdgeCases)
{
    template<typename T>
    core::string FormatWith(T value, const char* expression)
    {
        core::string output(kMemTempAlloc);
        core::FormatValueTo(output, value, core::string_ref(expression, strlen(expression)));
        return output;
    }

    struct Row
    {
        const char* expected;
        core::string actual;
    };

    TEST(RoundingCarries_ThroughNinesIntoTheExponent)
    {
        const Row rows[] = {
            { "2.00E+006", FormatWith(1999999, "E2") },
            { "1.0E+003", FormatWith(999, "E1") },
            { "1E+002", FormatWith(99, "E0") },
            // Two significant digits hold 99 exactly: nothing is dropped, so nothing rounds.
            { "9.9E+001", FormatWith(99, "E1") },
            { "1.000000e+000", FormatWith(1, "e") },
            { "1.844674e+019", FormatWith(std::numeric_limits<uint64_t>::max(), "e") },
            { "1.000000E+019", FormatWith(9999999999999999999UL, "E") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(GeneralFormat_KeepsEveryValueDecimalByDefault)
    {
        const Row rows[] = {
            { "255", FormatWith<uint8_t>(255, "G") },
            { "-128", FormatWith<int8_t>(-128, "G") },
            { "65535", FormatWith<uint16_t>(65535, "G") },
            { "4294967295", FormatWith<uint32_t>(4294967295u, "G") },
            { "9223372036854775807", FormatWith(std::numeric_limits<int64_t>::max(), "G") },
            { "18446744073709551615", FormatWith(std::numeric_limits<uint64_t>::max(), "G") },
            { "2.55E+02", FormatWith<uint8_t>(255, "G2") },
            { "1.235e+04", FormatWith(12345, "g3") },
            { "1.235e+04", FormatWith(12345, "N3") },
            // A negative value is never above the threshold.
            { "-12345", FormatWith(-12345, "G3") },
            { "1000", FormatWith(1000, "G3") },
            { "1.001E+03", FormatWith(1001, "G3") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(Precision_IsReadLikeAnInteger)
    {
        const Row rows[] = {
            { "007", FormatWith(7, "D 3") },
            { "7", FormatWith(7, "D-3") },
            { "7", FormatWith(7, "Dxyz") },
            { "007", FormatWith(7, "D3xyz") },
            { "1E+002", FormatWith(123, "E-2") },
            { "123", FormatWith(123, "F-1") },
            { "ff", FormatWith<uint8_t>(255, "x") },
            { "000000ff", FormatWith<uint8_t>(255, "x8") },
            { "0100", FormatWith<uint16_t>(256, "X") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(EmptyOrNulValueFormat_GivesDecimal)
    {
        core::string output(kMemTempAlloc);
        core::FormatValueTo(output, -42, core::string_ref());
        core::FormatValueTo(output, 42, core::string_ref("\0X", 2));
        CHECK_EQUAL("-4242", output);
    }

    TEST(Output_IsAppendedAfterExistingText)
    {
        core::string output("abc", kMemTempAlloc);
        core::FormatValueTo(output, int8_t(-1), core::string_ref("X"));
        core::FormatValueTo(output, -5, core::string_ref("D3"));
        CHECK_EQUAL("abcFF-005", output);
    }
}
