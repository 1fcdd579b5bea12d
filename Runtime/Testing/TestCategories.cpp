#include "Runtime/Testing/TestCategories.h"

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
}
