#include "External/UnitTest++/src/DeferredTestResult.h"

namespace UnitTest
{
    DeferredTestResult::DeferredTestResult(char const* suiteName_, char const* testName_)
        : suiteName(suiteName_)
        , testName(testName_)
        , timeElapsed(0.0f)
        , failed(false)
    {
    }
}
