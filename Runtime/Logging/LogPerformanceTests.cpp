#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Testing/PerformanceTestHelper.h"
#include "Runtime/Testing/Testing.h"

PERFORMANCE_TEST_SUITE(LogPerformance)
{
    TEST(LogMessageNoStackTrace)
    {
        SetStackTraceLogType(kStackTraceLogNone);
        PERFORMANCE_TEST_LOOP(1000, 1000000)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Test");
            DebugStringToFile(PreventOptimization("Test"), __FILE__, __LINE__, -1, kLog);
        }
    }

    TEST(LogMessageFullStackTrace)
    {
        SetStackTraceLogType(kStackTraceLogFull);
        PERFORMANCE_TEST_LOOP(1000, 1000000)
        {
            ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "Test");
            DebugStringToFile(PreventOptimization("Test"), __FILE__, __LINE__, -1, kLog);
        }
        SetStackTraceLogType(kStackTraceLogNone);
    }
}
