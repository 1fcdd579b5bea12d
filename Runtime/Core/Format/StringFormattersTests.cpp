#include "Runtime/Core/Format/StringFormatters.h"

#include "Runtime/Core/Containers/String.h"
#include "Runtime/Core/Format/Format.h"
#include "Runtime/Testing/AllocationLoggingFixture.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

UNIT_TEST_SUITE(StringFormatters)
{
    // Formats into an output with room to spare while the fixture logs, then
    // drops what the temporary allocator served.
    template<typename T>
    void FormatIntoReservedOutput(AllocationLoggingFixture& fixture, const T& value)
    {
        core::string output(kMemString);
        output.reserve(100);
        fixture.StartLoggingAllocations(0);
        core::FormatValueTo(output, value, core::string_ref());
        fixture.StopLoggingAllocations();
        fixture.ForgetAllocationsWithLabel(kMemTempAllocId);
    }

    TEST(FormatValueTo_WithCoreString)
    {
        const core::string value("Test");
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref());
        CHECK_EQUAL("Test", output);
    }

    TEST(FormatValueTo_WithConstCharPtr)
    {
        const char* const value = "Test";
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref());
        CHECK_EQUAL("Test", output);
    }

    TEST(FormatValueTo_WithCharArrayLiteral)
    {
        const char value[] = "Test";
        core::string output(kMemString);
        core::FormatValueTo(output, value, core::string_ref());
        CHECK_EQUAL("Test", output);
    }

    TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_WithCoreString_DoesNotAllocateOutsideTempLabel)
    {
        const core::string value("Test");
        FormatIntoReservedOutput(*this, value);
        CHECK(allocations.empty());
    }

    TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_WithCharPtr_DoesNotAllocateOutsideTempLabel)
    {
        const char* const value = "Test";
        FormatIntoReservedOutput(*this, value);
        CHECK(allocations.empty());
    }

    TEST_FIXTURE(AllocationLoggingFixture, FormatValueTo_WithCharArray_DoesNotAllocateOutsideTempLabel)
    {
        const char value[] = "Test";
        FormatIntoReservedOutput(*this, value);
        CHECK(allocations.empty());
    }
}

PERFORMANCE_TEST_SUITE(StringFormatters)
{
    struct Fixture
    {
        Fixture()
            : m_Output(kMemString)
        {
            m_Output.reserve(100);
        }

        core::string m_Output;
    };

    TEST_FIXTURE(Fixture, CoreString)
    {
        const core::string value("Test");
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            m_Output.clear();
            core::FormatValueTo(m_Output, PreventOptimization(value), core::string_ref());
            PreventOptimization(m_Output);
        }
    }

    TEST_FIXTURE(Fixture, CharPtr)
    {
        const char* value = "Test";
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            m_Output.clear();
            core::FormatValueTo(m_Output, PreventOptimization(value), core::string_ref());
            PreventOptimization(m_Output);
        }
    }

    TEST_FIXTURE(Fixture, CharArray)
    {
        const char value[] = "Test";
        PERFORMANCE_TEST_LOOP(100000, -1)
        {
            m_Output.clear();
            core::FormatValueTo(m_Output, PreventOptimization(value), core::string_ref());
            PreventOptimization(m_Output);
        }
    }
}

UNIT_TEST_SUITE(StringFormatterEdgeCases)
{
    TEST(Texts_AreAppendedWholeWithEmbeddedZeros)
    {
        const char bytes[] = { 'a', 0, 'b' };
        const core::string withZero(bytes, 3);
        core::string output("<", kMemTempAlloc);
        core::FormatValueTo(output, withZero, core::string_ref("ignored"));
        core::FormatValueTo(output, core::string_ref(bytes, 3), core::string_ref());
        core::FormatValueTo(output, static_cast<const char*>(nullptr), core::string_ref());
        core::FormatValueTo(output, bytes, core::string_ref());
        CHECK_EQUAL(core::string("<a\0ba\0ba", 8), output);
    }
}
