#pragma once
// The vocabulary the whole test runner shares: the categories every built-in
// test belongs to, the kinds of expected and unexpected failures, and the
// process-wide flag that tells engine code a test run is in progress.

namespace Testing
{
    extern char const kUnitTestCategory[];
    extern char const kIntegrationTestCategory[];
    extern char const kPerformanceTestCategory[];
    extern char const kStressTestCategory[];
    extern char const kRegressionTestCategory[];

    // Unit, Integration, Performance, Stress, Regression: the order runs list them in.
    extern char const* const gAllTestCategories[5];

    // The LogType values for log messages, plus one of its own for failed checks.
    enum ExpectFailureType
    {
        kExpectFailureError = 0,
        kExpectFailureAssert = 1,
        kExpectFailureWarning = 2,
        kExpectFailureLog = 3,
        kExpectFailureCheck = 6
    };

    char const* ExpectFailureTypeToString(ExpectFailureType type);

    // Set by the runner as soon as a test switch is seen; never cleared.
    extern bool g_IsRunningNativeTests;

    // Waits, at most about one second, while the object model still deletes
    // objects in the background; returns finished or not.
    void WaitForDeletedObjects();
}

bool IsRunningNativeTests();
