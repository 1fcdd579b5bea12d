#pragma once
// Closeness within a tolerance relative to the expected value, for checks of
// measured ratios. The expected value must not be zero: the quotient is then
// infinite or NaN and the check fails whatever the actual value.

#include "External/UnitTest++/src/Checks.h"

#include <cmath>
#include <string>

namespace UnitTest
{
    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckCloseRelativeNoZero(TestResults& results, Expected const& expected, Actual const& actual, Tolerance const& tolerance,
                                  TestDetails const& details)
    {
        const auto quotient = (expected - actual) / expected;
        // A NaN quotient fails the comparison.
        if (std::fabs(quotient) <= tolerance)
            return true;

        std::string const actualText = detail::Stringify(actual);
        std::string const toleranceText = detail::Stringify(tolerance);
        std::string const expectedText = detail::Stringify(expected);
        MemoryOutStream stream(256);
        stream << "Expected " << expectedText.c_str() << " R(+/-) " << toleranceText.c_str() << " but was " << actualText.c_str();
        results.OnTestFailure(details, stream.GetText());
        return false;
    }
}
