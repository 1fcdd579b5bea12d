#pragma once

#include <vector>

namespace UnitTest
{
    class TestAttribute;

    // Identity of a test plus the source location a failure points at. Never
    // owns its texts (static literals, or names kept alive by a generator) nor
    // the attribute list (owned by the test).
    class TestDetails
    {
    public:
        TestDetails(char const* testName, char const* suiteName, char const* category, char const* filename, int lineNumber,
                    std::vector<TestAttribute const*> const* attributes = nullptr);

        // The same test seen from another place: every check reports with a
        // copy carrying its own file and line.
        TestDetails(TestDetails const& details, char const* filename, int lineNumber);

        char const* const suiteName;
        char const* const testName;
        char const* const filename;
        char const* const category;
        int const lineNumber;
        std::vector<TestAttribute const*> const* const attributes;
    };
}
