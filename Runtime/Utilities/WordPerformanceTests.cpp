#include "Runtime/Utilities/Word.h"

#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

PERFORMANCE_TEST_SUITE(WordPerformance)
{
    class Fixture
    {
    };

    // count copies of unit back to back.
    void BuildText(core::string& text, const core::string& unit, size_t count)
    {
        text.reserve(unit.length() * count);
        text.clear();
        for (size_t i = 0; i < count; ++i)
            text.append(unit);
    }

    TEST_FIXTURE(Fixture, ReplaceString_ReplaceWithEmpty)
    {
        core::string text(kMemString);
        PERFORMANCE_TEST_LOOP(100, -1)
        {
            const core::string unit("foo bar baz widget", kMemString);
            BuildText(text, unit, 1000);
            replace_string(PreventOptimization(text), "foo", "");
            replace_string(PreventOptimization(text), "bar", "");
            replace_string(PreventOptimization(text), "baz", "");
            replace_string(PreventOptimization(text), "widget", "");
            replace_string(PreventOptimization(text), " ", "");
        }
    }

    TEST_FIXTURE(Fixture, ReplaceString_ReplaceSingleChar)
    {
        core::string text(kMemString);
        {
            const core::string unit("abcdef", kMemString);
            BuildText(text, unit, 10000);
        }
        PERFORMANCE_TEST_LOOP(100, -1)
        {
            replace_string(PreventOptimization(text), "a", "A");
            replace_string(PreventOptimization(text), "A", "a");
        }
    }

    TEST_FIXTURE(Fixture, ReplaceString_LongStrings)
    {
        core::string text(kMemString);
        {
            const core::string unit("foo bar foo", kMemString);
            BuildText(text, unit, 10000);
        }
        PERFORMANCE_TEST_LOOP(100, -1)
        {
            replace_string(PreventOptimization(text), "foo", "widget");
            replace_string(PreventOptimization(text), "widget", "foo");
        }
    }

    TEST_FIXTURE(Fixture, ReplaceString_ShortStrings)
    {
        core::string text(kMemString);
        {
            const core::string unit("foo bar foo", kMemString);
            BuildText(text, unit, 10);
        }
        PERFORMANCE_TEST_LOOP(10000, -1)
        {
            replace_string(PreventOptimization(text), "foo", "widget");
            replace_string(PreventOptimization(text), "widget", "foo");
        }
    }
}
