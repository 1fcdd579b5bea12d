#pragma once
// The categories every built-in test belongs to.

namespace Testing
{
    extern char const kUnitTestCategory[];
    extern char const kIntegrationTestCategory[];
    extern char const kPerformanceTestCategory[];
    extern char const kStressTestCategory[];
    extern char const kRegressionTestCategory[];

    // Unit, Integration, Performance, Stress, Regression: the order runs list them in.
    extern char const* const gAllTestCategories[5];
}
