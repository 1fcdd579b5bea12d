#include "External/UnitTest++/src/TestDetails.h"

namespace UnitTest
{
    TestDetails::TestDetails(char const* testName_, char const* suiteName_, char const* category_, char const* filename_, int lineNumber_,
                             std::vector<TestAttribute const*> const* attributes_)
        : suiteName(suiteName_)
        , testName(testName_)
        , filename(filename_)
        , category(category_)
        , lineNumber(lineNumber_)
        , attributes(attributes_)
    {
    }

    TestDetails::TestDetails(TestDetails const& details, char const* filename_, int lineNumber_)
        : suiteName(details.suiteName)
        , testName(details.testName)
        , filename(filename_)
        , category(details.category)
        , lineNumber(lineNumber_)
        , attributes(details.attributes)
    {
    }
}
