#include "Runtime/Core/Format/RealFormatters.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/AllocationLoggingFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <limits>

UNIT_TEST_SUITE(RealFormatters)
{
    // The same cases for both types; only the eight-decimal texts differ,
    // where the float's distance from 1.234 shows.
    template<typename T>
    void RealFormattingExpressions(Testing::TestCaseEmitter<T, const char*, const char*>& emitter, const char* e8, const char* minusE8,
        const char* f8, const char* minusF8)
    {
        const T value = T(1.234);
        emitter.WithValues(T(0), "E", "0.000000E+000");
        emitter.WithValues(value, "E", "1.234000E+000");
        emitter.WithValues(value, "E2", "1.23E+000");
        emitter.WithValues(value, "E8", e8);
        emitter.WithValues(-value, "E", "-1.234000E+000");
        emitter.WithValues(-value, "E2", "-1.23E+000");
        emitter.WithValues(-value, "E8", minusE8);
        emitter.WithValues(T(0), "F", "0.00");
        emitter.WithValues(value, "F", "1.23");
        emitter.WithValues(value, "F2", "1.23");
        emitter.WithValues(value, "F8", f8);
        emitter.WithValues(-value, "F", "-1.23");
        emitter.WithValues(-value, "F2", "-1.23");
        emitter.WithValues(-value, "F8", minusF8);
        emitter.WithValues(T(0), "G", "0");
        emitter.WithValues(value, "G", "1.234");
        emitter.WithValues(value, "G2", "1.2");
        emitter.WithValues(value, "G8", "1.234");
        emitter.WithValues(-value, "G", "-1.234");
        emitter.WithValues(-value, "G2", "-1.2");
        emitter.WithValues(-value, "G8", "-1.234");
    }

    void FloatFormattingExpressions(Testing::TestCaseEmitter<float, const char*, const char*>& emitter)
    {
        RealFormattingExpressions<float>(emitter, "1.23399997E+000", "-1.23399997E+000", "1.23399997", "-1.23399997");
    }

    void DoubleFormattingExpressions(Testing::TestCaseEmitter<double, const char*, const char*>& emitter)
    {
        RealFormattingExpressions<double>(emitter, "1.23400000E+000", "-1.23400000E+000", "1.23400000", "-1.23400000");
    }

    // Formats into an output with room to spare while the fixture logs, then
    // drops what the temporary allocator served.
    template<typename T>
    void FormatIntoReservedOutput(AllocationLoggingFixture& fixture, T value, const char* format)
    {
        core::string output(kMemString);
        output.reserve(100);
        fixture.StartLoggingAllocations(0);
        core::FormatValueTo(output, value, core::string_ref(format, strlen(format)));
        fixture.StopLoggingAllocations();
        fixture.ForgetAllocationsWithLabel(kMemTempAllocId);
    }

    PARAMETRIC_TEST(FormatValueTo_FloatFormatExpression, FloatFormattingExpressions, float value, const char* format, const char* expected)
    {
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref(format, strlen(format)));
        CHECK_EQUAL(expected, output);
    }

    PARAMETRIC_TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_Float_DoesNotAllocate, FloatFormattingExpressions, float value, const char* format, const char* expected)
    {
        (void)expected;
        FormatIntoReservedOutput(*this, value, format);
        CHECK(allocations.empty());
    }

    PARAMETRIC_TEST(FormatValueTo_DoubleFormatExpression, DoubleFormattingExpressions, double value, const char* format, const char* expected)
    {
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref(format, strlen(format)));
        CHECK_EQUAL(expected, output);
    }

    PARAMETRIC_TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_Double_DoesNotAllocate, DoubleFormattingExpressions, double value, const char* format, const char* expected)
    {
        (void)expected;
        FormatIntoReservedOutput(*this, value, format);
        CHECK(allocations.empty());
    }
}

PERFORMANCE_TEST_SUITE(RealFormatters)
{
    const size_t kSampleCount = 1000000;

    struct Fixture
    {
        Fixture()
            : m_Output(kMemString)
        {
            m_Output.reserve(100);
        }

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

    void RealFormatStrings(Testing::TestCaseEmitter<const char*>& emitter)
    {
        const char* const formats[] = { "F3", "F10", "E3", "E10", "G" };
        for (const char* format : formats)
            emitter.WithValues(format);
    }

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

        static void GenerateTestCases(Testing::ParametricTestTraits<Function>::Emitter& emitter) { RealFormatStrings(emitter); }
        static void CreateAttributes(Testing::TestAttributeList&) {}

        void RunImpl(const char* format)
        {
            const dynamic_array<T>& samples = GetSharedTestData<T>();
            const core::string_ref valueFormat(format, strlen(format));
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

    static Testing::ParametricTestWithFixture<FormatOneMillionRandomNumbers<float> > parametricTestFormatOneMillionRandomNumbersFloat(
        "FormatOneMillionRandomNumbers<float>", UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, "Fixture");
    static Testing::ParametricTestWithFixture<FormatOneMillionRandomNumbers<double> > parametricTestFormatOneMillionRandomNumbersDouble(
        "FormatOneMillionRandomNumbers<double>", UnitTestSuite::GetSuiteName(), UnitTestSuite::GetSuiteCategory(), __FILE__, __LINE__, "Fixture");
}

UNIT_TEST_SUITE(RealFormatterEdgeCases)
{
    template<typename T>
    core::string FormatWith(T value, const char* format)
    {
        core::string output(kMemTempAlloc);
        core::FormatValueTo(output, value, core::string_ref(format, strlen(format)));
        return output;
    }

    struct Row
    {
        const char* expected;
        core::string actual;
    };

    TEST(GeneralFormat_SwitchesToScientificAboveThePrecision)
    {
        const Row rows[] = {
            { "10", FormatWith(10.0, "G1") },
            { "1.1E+01", FormatWith(11.0, "G1") },
            { "1.000000000000000E+20", FormatWith(1e20, "G") },
            { "1.0000000e+10", FormatWith(1e10f, "g") },
            { "1.0000000e+10", FormatWith(1e10f, "") },
            { "12345.5", FormatWith(12345.5, "G") },
            // Negative values never pass the threshold.
            { "-100000000000000000000", FormatWith(-1e20, "G") },
            // Beyond the fixed form's range the scientific form takes over.
            { "-1.000000000000000E+70", FormatWith(-1e70, "G") },
            { "0.001", FormatWith(0.001, "G") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(Exponent_IsWidenedOnlyWhenPositive)
    {
        const Row rows[] = {
            { "1.234000E-5", FormatWith(1.234e-5, "E") },
            { "1.234000e+100", FormatWith(1.234e100, "e") },
            { "1.2e+003", FormatWith(1234.0f, "e1") },
            { "1E+000", FormatWith(1.0, "E0") },
            { "1E+000", FormatWith(1.0, "E-3") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(SpecialValues_UseTheirNames)
    {
        const double infinity = std::numeric_limits<double>::infinity();
        const Row rows[] = {
            { "Infinity", FormatWith(infinity, "E") },
            { "-Infinity", FormatWith(-infinity, "F") },
            { "Infinity", FormatWith(float(infinity), "G") },
            { "-Infinity", FormatWith(-infinity, "G") },
            { "NaN", FormatWith(std::numeric_limits<double>::quiet_NaN(), "F") },
            { "NaN", FormatWith(std::numeric_limits<float>::quiet_NaN(), "G") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(FixedFormat_AppendsNothingOutsideItsRange)
    {
        const Row rows[] = {
            { "", FormatWith(1e60, "F") },
            { "", FormatWith(-1e60, "F2") },
            { "", FormatWith(1.0, "F61") },
            { "2", FormatWith(1.5, "F-1") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
        CHECK_EQUAL("1." + core::string(60, '0'), FormatWith(1.0, "F60"));
    }

    TEST(Output_IsAppendedAndOnlyTheNewTextIsTrimmed)
    {
        core::string output("1.500", kMemTempAlloc);
        core::FormatValueTo(output, 2.5, core::string_ref("G"));
        core::FormatValueTo(output, 100.0, core::string_ref("G"));
        CHECK_EQUAL("1.5002.5100", output);
    }
}
