#pragma once

// Check statements of a test body. Each evaluates its arguments once, reports
// a failure to the current test with its own file and line, and lets the body
// go on.

#include "External/UnitTest++/src/Checks.h"
#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestResults.h"
#include "External/plinth/PAL_Debug.h"

#include <csignal>

// The trap stops a debugger on the failing check itself rather than in a
// framework function; the nop keeps the stop address on the check's line.
#if defined(__i386__) || defined(__x86_64__)
#define UNITTEST_DEBUG_TRAP() __asm__ volatile("int3\n\tnop")
#else
#define UNITTEST_DEBUG_TRAP() raise(SIGTRAP)
#endif

// Expanded where a check fails, not where this header is read, so a source
// whose checks fail on purpose can redefine it as nothing after its includes.
#define UNITTEST_BREAK_ON_FAILURE()             \
    do                                          \
    {                                           \
        if (PAL_Debug_IsDebuggerAttached())     \
            UNITTEST_DEBUG_TRAP();              \
    } while (0)

// Kept for checks written by hand: the running test's results and the
// details of the line they stand on.
#define UNITTEST_CURRENT_RESULTS() (**::UnitTest::CurrentTest::Results())
#define UNITTEST_CHECK_DETAILS() ::UnitTest::TestDetails(**::UnitTest::CurrentTest::Details(), __FILE__, __LINE__)
#define UNITTEST_CHECK_SITE() ::UnitTest::CheckSite{ __FILE__, __LINE__ }

#define CHECK(value)                                                                       \
    do                                                                                     \
    {                                                                                      \
        if (!(value))                                                                      \
        {                                                                                  \
            ::UnitTest::detail::ReportCheckFailure(UNITTEST_CHECK_SITE(), #value);          \
            UNITTEST_BREAK_ON_FAILURE();                                                   \
        }                                                                                  \
    } while (0)

#define UNITTEST_CHECK_CALL(call)       \
    do                                  \
    {                                   \
        if (!(call))                    \
            UNITTEST_BREAK_ON_FAILURE(); \
    } while (0)

#define CHECK_EQUAL(expected, actual) UNITTEST_CHECK_CALL(::UnitTest::CheckEqual(UNITTEST_CHECK_SITE(), expected, actual))

#define CHECK_NOT_EQUAL(expected, actual) UNITTEST_CHECK_CALL(::UnitTest::CheckNotEqual(UNITTEST_CHECK_SITE(), expected, actual))

#define CHECK_CLOSE(expected, actual, tolerance) \
    UNITTEST_CHECK_CALL(::UnitTest::CheckClose(UNITTEST_CHECK_SITE(), expected, actual, tolerance))

#define CHECK_ARRAY_EQUAL(expected, actual, count) \
    UNITTEST_CHECK_CALL(::UnitTest::CheckArrayEqual(UNITTEST_CHECK_SITE(), expected, actual, count))

#define CHECK_ARRAY_CLOSE(expected, actual, count, tolerance) \
    UNITTEST_CHECK_CALL(::UnitTest::CheckArrayClose(UNITTEST_CHECK_SITE(), expected, actual, count, tolerance))

#define CHECK_ARRAY2D_CLOSE(expected, actual, rows, columns, tolerance) \
    UNITTEST_CHECK_CALL(::UnitTest::CheckArray2DClose(UNITTEST_CHECK_SITE(), expected, actual, rows, columns, tolerance))

#define CHECK_NULL(value) UNITTEST_CHECK_CALL(::UnitTest::CheckNull(value, #value, __FILE__, __LINE__))
#define CHECK_NOT_NULL(value) UNITTEST_CHECK_CALL(::UnitTest::CheckNotNull(value, #value, __FILE__, __LINE__))
