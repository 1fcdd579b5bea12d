#include "Runtime/Testing/TestCategories.h"

#include "Runtime/Testing/TestObjectQueries.h"

#include <chrono>
#include <thread>

namespace Testing
{
    char const kUnitTestCategory[] = "Unit";
    char const kIntegrationTestCategory[] = "Integration";
    char const kPerformanceTestCategory[] = "Performance";
    char const kStressTestCategory[] = "Stress";
    char const kRegressionTestCategory[] = "Regression";

    char const* const gAllTestCategories[5] = {
        kUnitTestCategory,
        kIntegrationTestCategory,
        kPerformanceTestCategory,
        kStressTestCategory,
        kRegressionTestCategory,
    };

    bool g_IsRunningNativeTests = false;

    char const* ExpectFailureTypeToString(ExpectFailureType type)
    {
        switch (type)
        {
            case kExpectFailureError:
                return "Error";
            case kExpectFailureWarning:
                return "Warning";
            case kExpectFailureLog:
                return "Log";
            case kExpectFailureCheck:
                return "CHECK failure";
            default:
                return "<unknown>";
        }
    }

    void WaitForDeletedObjects()
    {
        const int kMaxSleeps = 1000;
        for (int sleeps = 0; sleeps < kMaxSleeps && HasBatchDeleteObjectsForTests(); ++sleeps)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool IsRunningNativeTests()
{
    return Testing::g_IsRunningNativeTests;
}
