#pragma once

// A suite is a namespace that answers its own name and category. The test
// macros ask through unqualified lookup, so they find the innermost suite
// around them, or this default scope outside any suite.
namespace UnitTestSuite
{
    inline char const* GetSuiteName()
    {
        return "DefaultSuite";
    }

    // No category: the runner refuses such a test.
    inline char const* GetSuiteCategory()
    {
        return "";
    }
}

// Opens the suite scope ScopeName for the suite SuiteName (a text) in the
// category categoryText; the suite's body follows in braces. The same suite
// may be opened in several sources.
#define UNITTEST_SUITE(ScopeName, SuiteName, categoryText)         \
    namespace ScopeName                                            \
    {                                                              \
        namespace UnitTestSuite                                    \
        {                                                          \
            inline char const* GetSuiteName()                      \
            {                                                      \
                return SuiteName;                                  \
            }                                                      \
            inline char const* GetSuiteCategory()                  \
            {                                                      \
                return categoryText;                               \
            }                                                      \
        }                                                          \
    }                                                              \
    namespace ScopeName
