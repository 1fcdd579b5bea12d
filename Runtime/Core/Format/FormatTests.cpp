#include "Runtime/Core/Format/Format.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Testing/AllocationLoggingFixture.h"
#include "Runtime/Testing/ParametricTest.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

#include <stdint.h>

namespace core
{
    // A pointer formats as its address, with the unsigned 64-bit formatter.
    void FormatValueTo(core::string& out, void* const& value, core::string_ref format)
    {
        FormatValueTo(out, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(value)), format);
    }
}

UNIT_TEST_SUITE(CoreFormat)
{
    void FormatToCases(Testing::TestCaseEmitter<const char*, const char*>& emitter)
    {
        emitter.WithValues("{one}", "1");
        emitter.WithValues("{one} after", "1 after");
        emitter.WithValues("before {one}", "before 1");
        emitter.WithValues("{one}{one}", "11");
        emitter.WithValues("{one} {two}", "1 2");
        emitter.WithValues("{two} {one}", "2 1");
        emitter.WithValues("{one} between {two}", "1 between 2");
        emitter.WithValues("{one}{two}{one}", "121");
        emitter.WithValues("{{escaped}}", "{escaped}");
        emitter.WithValues("{one}{{escaped}}{two}", "1{escaped}2");
        emitter.WithValues("{0}", "1");
        emitter.WithValues("{0} {1} {2}", "1 2 3");
        emitter.WithValues("{2} {1} {0}", "3 2 1");
        emitter.WithValues("{{0}}", "{0}");
        emitter.WithValues("{{", "{");
        emitter.WithValues("}}", "}");
        emitter.WithValues("{parameter{{with braces}} in name}", "foo");
        emitter.WithValues("x{one,5}x", "x    1x");
        emitter.WithValues("x{one,-5}x", "x1    x");
        emitter.WithValues("x{one,1}x", "x1x");
        emitter.WithValues("x{longer,3}x", "xLonger parameterx");
    }

    PARAMETRIC_TEST(FormatTo_ReplacesParameters, FormatToCases, const char* format, const char* expected)
    {
        core::string out(kMemString);
        core::FormatTo(out, format, NamedFormatArg("one", 1), NamedFormatArg("two", 2), NamedFormatArg("three", 3),
            NamedFormatArg("longer", "Longer parameter"), NamedFormatArg("parameter{with braces} in name", "foo"));
        CHECK_EQUAL(expected, out);
    }

    TEST_FIXTURE(AllocationLoggingFixture, FormatTo_OnlyUses_TempAllocator)
    {
        core::string out(kMemString);
        out.reserve(100);
        StartLoggingAllocations(0);
        core::FormatTo(out, "{one}, {two}, {three}!", NamedFormatArg("one", 1), NamedFormatArg("two", "TWO"), NamedFormatArg("three", 3689348814741910323L));
        StopLoggingAllocations();
        ForgetAllocationsWithLabel(kMemTempAllocId);
        CHECK(allocations.empty());
    }

    TEST(FormatTo_TakesStringLiteralAsArgument)
    {
        core::string out(kMemString);
        core::FormatTo(out, "{0}", "some string literal");
        CHECK_EQUAL("some string literal", out);
    }
}

PERFORMANCE_TEST_SUITE(CoreFormat)
{
    TEST(SimpleInt1Args)
    {
        core::string out(kMemString);
        out.reserve(1000);
        int zero = 0;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            out.resize(0);
            core::FormatTo(out, "{0}", PreventOptimization(zero));
            PreventOptimization(out);
        }
    }

    TEST(FormatToSimpleInt16Args)
    {
        core::string out(kMemString);
        out.reserve(1000);
        int last = 15;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            out.resize(0);
            core::FormatTo(out, "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(FormatSimpleInt16Args)
    {
        int last = 15;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            core::string out = core::Format("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                13, 14, PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(FormatToSimpleFloat16Args)
    {
        core::string out(kMemString);
        out.reserve(1000);
        float last = 1.5f;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            out.resize(0);
            core::FormatTo(out, "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(FormatSimpleFloat16Args)
    {
        float last = 1.5f;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            core::string out = core::Format("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f,
                0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.3f, 1.4f, PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(FormatToSimpleDouble16Args)
    {
        core::string out(kMemString);
        out.reserve(1000);
        double last = 1.5;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            out.resize(0);
            core::FormatTo(out, "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                1.1, 1.2, 1.3, 1.4, PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(FormatSimpleDouble16Args)
    {
        double last = 1.5;
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            core::string out = core::Format("{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}", 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
                0.9, 1.0, 1.1, 1.2, 1.3, 1.4, PreventOptimization(last));
            PreventOptimization(out);
        }
    }

    TEST(TinyFormatBenchmark)
    {
        core::string out(kMemString);
        out.reserve(1000);
        void* pointer = reinterpret_cast<void*>(uintptr_t(1000));
        double value = 1.234;
        PERFORMANCE_TEST_LOOP(2000000, -1)
        {
            out.resize(0);
            core::FormatTo(out, "{0:F10}:{1:D4}:{2}:{3}:0x{4:X8}:{5}:%", PreventOptimization(value), 42, 3.13, "str", PreventOptimization(pointer), 88);
            PreventOptimization(out);
        }
    }
}

UNIT_TEST_SUITE(CoreFormatEdgeCases)
{
    struct Row
    {
        const char* expected;
        core::string actual;
    };

    TEST(UnresolvedAndMalformedPlaceholders_StayAsWritten)
    {
        const NamedFormatArg one("one", 1);
        const Row rows[] = {
            { "{5}", core::Format("{5}", one) },
            { "{-1}", core::Format("{-1}", one) },
            { "{unknown}", core::Format("{unknown}", one) },
            { "{}", core::Format("{}", one) },
            { "{ONE}", core::Format("{ONE}", one) },
            { "{no{pe}", core::Format("{no{{pe}", one) },
            { "abc{", core::Format("abc{", one) },
            { "a{one", core::Format("a{one", one) },
            { "1 a{one}}", core::Format("{one} a{one}}", one) },
            { "a}b}", core::Format("a}b}", one) },
            // The placeholder ends at the first brace that is not doubled.
            { "{1", core::Format("{{{0}}}", one) },
            { "{0}", core::Format("{0}") },
            { "", core::Format("") },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(AlignmentAndValueFormat_SplitAtTheFirstCommaAndColon)
    {
        const NamedFormatArg odd("a:b", 7);
        const Row rows[] = {
            { " 001", core::Format("{0,4:D3}", 1) },
            { "2F  |", core::Format("{0,-4:X}|", 47) },
            { "  7", core::Format("{a:b,3}", odd) },
            { "  1", core::Format("{0,3:}", 1) },
            { "1", core::Format("{0,}", 1) },
            { "1", core::Format("{0, abc}", 1) },
            { "   1|1   |1", core::Format("{0,4}|{0,-4}|{0}", 1) },
            { "3 of Mesh    |1A2B", core::Format("{0} of {name,-8}|{2:X4}", 3, NamedFormatArg("name", "Mesh"), 6699) },
            // A colon before the comma belongs to the name: "0:X" reads as index 0.
            { "   47", core::Format("{0:X,5}", 47) },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    // Past 4096 a width or precision makes the placeholder malformed, also
    // where the number would not fit in an int.
    TEST(WidthsAndPrecisionsPastTheBound_StayAsWritten)
    {
        const core::string wide = core::string(4095, ' ') + "1";
        const core::string precise = "1." + core::string(4096, '0');
        const Row rows[] = {
            { wide.c_str(), core::Format("{0,4096}", 1) },
            { wide.c_str(), core::Format("{0,+4096}", 1) },
            { precise.c_str(), core::Format("{0:F4096}", 1) },
            { "{0,4097}", core::Format("{0,4097}", 1) },
            { "{0,-4097}", core::Format("{0,-4097}", 1) },
            { "{0,2147483647}", core::Format("{0,2147483647}", 1) },
            { "{0,4294967297}", core::Format("{0,4294967297}", 1) },
            { "{0,-2147483649}", core::Format("{0,-2147483649}", 1) },
            { "{0:F4097}", core::Format("{0:F4097}", 1) },
            { "{0:E4294967298}", core::Format("{0:E4294967298}", 1.5) },
            { "{0,3:D99999999999}|  2", core::Format("{0,3:D99999999999}|{1,3}", 1, 2) },
        };
        for (const Row& row : rows)
            CHECK_EQUAL(row.expected, row.actual);
    }

    TEST(Format_ReturnsTemporaryText_AndFormatToAppends)
    {
        const core::string result = core::Format("{0}-{1}", core::string("left"), core::string_ref("right"));
        CHECK_EQUAL("left-right", result);
        CHECK_EQUAL(kMemTempAllocId, result.get_memory_label().identifier);

        core::string out("kept ", kMemDefault);
        core::FormatTo(out, core::string("{0}{1}"), 'x', 2.5f);
        CHECK_EQUAL("kept 1202.5", out);
        CHECK_EQUAL(kMemDefaultId, out.get_memory_label().identifier);
    }

    TEST(CharacterArrayFormat_EndsAtItsFirstZero)
    {
        const char format[] = { '{', '0', '}', 0, '!', '{', '0', '}' };
        CHECK_EQUAL("7", core::Format(format, 7));
    }

    TEST(LongOutput_GrowsPastTheReservedFormatLength)
    {
        core::string expected;
        for (int i = 0; i < 200; ++i)
            expected.append("0123456789");
        const core::string piece("0123456789");
        core::string out(kMemTempAlloc);
        for (int i = 0; i < 200; ++i)
            core::FormatTo(out, "{0}", piece);
        CHECK_EQUAL(expected, out);
        CHECK_EQUAL(expected, core::Format("{0,2000}", expected));
    }
}
