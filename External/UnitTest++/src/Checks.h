#pragma once

// The check functions behind the check macros. A check returns true when it
// holds; otherwise it reports exactly one failure and returns false. The
// comparison is expanded at the call site; text is built only on failure.

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/MemoryOutStream.h"
#include "External/UnitTest++/src/Stringifier.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestResults.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace UnitTest
{
    void ReportCheckEqualFailureStringified(TestResults& results, char const* message, TestDetails const& details,
                                            std::string const& expected, std::string const& actual);
    void ReportCheckNotEqualFailureStringified(TestResults& results, TestDetails const& details, std::string const& value);

    namespace detail
    {
        extern char const* const kCheckEqualFailureMessage;

        void ReportCheckEqualFailure(TestResults& results, TestDetails const& details);
        void ReportCheckNotEqualFailure(TestResults& results, TestDetails const& details);
        void ReportCheckCloseFailure(TestResults& results, TestDetails const& details);
        void ReportStringCheckEqualFailure(TestResults& results, char const* expected, char const* actual, TestDetails const& details);
        void ReportNullCheckFailure(char const* name, char const* filename, int lineNumber, bool expectedNull);

        inline bool AreStringsEqual(char const* expected, char const* actual)
        {
            return expected == actual || (expected != nullptr && actual != nullptr && std::strcmp(expected, actual) == 0);
        }

        template<typename T>
        std::string Stringify(T const& value)
        {
            return Stringifier<CanStringify<T>::value, T>::Stringify(value, "");
        }
    }

// Checks compare with the operands' own operators under the usual arithmetic
// conversions (an int -1 equals an unsigned long of all ones), so mixed-sign
// and mixed-enumeration comparisons are intended here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wenum-compare"

    template<typename Expected, typename Actual>
    bool CheckEqual(TestResults& results, Expected const& expected, Actual const& actual, TestDetails const& details)
    {
        if (expected == actual)
            return true;

        if constexpr (detail::CanStringify<Expected>::value && detail::CanStringify<Actual>::value)
        {
            std::string const actualText = detail::Stringify(actual);
            std::string const expectedText = detail::Stringify(expected);
            ReportCheckEqualFailureStringified(results, detail::kCheckEqualFailureMessage, details, expectedText, actualText);
        }
        else
        {
            detail::ReportCheckEqualFailure(results, details);
        }
        return false;
    }

    inline bool CheckEqual(TestResults& results, int expected, int actual, TestDetails const& details)
    {
        if (expected == actual)
            return true;
        ReportCheckEqualFailureStringified(results, detail::kCheckEqualFailureMessage, details, detail::Stringify(expected),
                                           detail::Stringify(actual));
        return false;
    }

    inline bool CheckEqual(TestResults& results, unsigned long expected, unsigned long actual, TestDetails const& details)
    {
        if (expected == actual)
            return true;
        ReportCheckEqualFailureStringified(results, detail::kCheckEqualFailureMessage, details, detail::Stringify(expected),
                                           detail::Stringify(actual));
        return false;
    }

    // Zero-terminated texts compare by contents; the same pointer (two nulls
    // included) always passes.
    inline bool CheckEqual(TestResults& results, char const* expected, char const* actual, TestDetails const& details)
    {
        if (detail::AreStringsEqual(expected, actual))
            return true;
        detail::ReportStringCheckEqualFailure(results, expected, actual, details);
        return false;
    }

    inline bool CheckEqual(TestResults& results, char* expected, char* actual, TestDetails const& details)
    {
        return CheckEqual(results, static_cast<char const*>(expected), static_cast<char const*>(actual), details);
    }

    inline bool CheckEqual(TestResults& results, char* expected, char const* actual, TestDetails const& details)
    {
        return CheckEqual(results, static_cast<char const*>(expected), actual, details);
    }

    inline bool CheckEqual(TestResults& results, char const* expected, char* actual, TestDetails const& details)
    {
        return CheckEqual(results, expected, static_cast<char const*>(actual), details);
    }

    template<typename Expected, typename Actual>
    bool CheckNotEqual(TestResults& results, Expected const& expected, Actual const& actual, TestDetails const& details)
    {
        if (expected != actual)
            return true;

        if constexpr (detail::CanStringify<Expected>::value)
            ReportCheckNotEqualFailureStringified(results, details, detail::Stringify(expected));
        else
            detail::ReportCheckNotEqualFailure(results, details);
        return false;
    }

    // Bounds included, each computed in the common type of its operands, so a
    // NaN anywhere fails. Found by argument-dependent lookup too, so a type's
    // own subsystem can say what close means for it.
    template<typename Expected, typename Actual, typename Tolerance>
    bool AreClose(Expected const& expected, Actual const& actual, Tolerance const& tolerance)
    {
        return (actual >= (expected - tolerance)) && (actual <= (expected + tolerance));
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckClose(TestResults& results, Expected const& expected, Actual const& actual, Tolerance const& tolerance,
                    TestDetails const& details)
    {
        if (AreClose(expected, actual, tolerance))
            return true;

        if constexpr (detail::CanStringify<Expected>::value && detail::CanStringify<Actual>::value &&
                      detail::CanStringify<Tolerance>::value)
        {
            std::string const actualText = detail::Stringify(actual);
            std::string const toleranceText = detail::Stringify(tolerance);
            std::string const expectedText = detail::Stringify(expected);
            MemoryOutStream stream(256);
            stream << "Expected " << expectedText.c_str() << " +/- " << toleranceText.c_str() << " but was " << actualText.c_str();
            results.OnTestFailure(details, stream.GetText());
        }
        else
        {
            detail::ReportCheckCloseFailure(results, details);
        }
        return false;
    }

    namespace detail
    {
        // "\n\tExpected: [ 0 1 2 3 ]" style list of count elements.
        template<typename Array>
        void WriteArray(MemoryOutStream& stream, Array const& array, int count)
        {
            stream << "[ ";
            for (int i = 0; i < count; ++i)
                stream << Stringify(array[i]).c_str() << " ";
            stream << "]";
        }

        template<typename Expected, typename Actual>
        void WriteArrays(MemoryOutStream& stream, Expected const& expected, Actual const& actual, int count)
        {
            stream << "\n\tExpected: ";
            WriteArray(stream, expected, count);
            stream << "\n\t  Actual: ";
            WriteArray(stream, actual, count);
            stream << "\n";
        }

        template<typename Expected, typename Actual>
        constexpr bool CanStringifyElements()
        {
            return CanStringify<typename std::decay<decltype(std::declval<Expected const&>()[0])>::type>::value &&
                   CanStringify<typename std::decay<decltype(std::declval<Actual const&>()[0])>::type>::value;
        }

        template<typename Expected, typename Actual>
        void ReportCheckArrayEqualFailure(TestResults& results, Expected const& expected, Actual const& actual, int count,
                                          TestDetails const& details)
        {
            MemoryOutStream stream(256);
            stream << "Expected array elements to be equal up to " << count << "elements, but they were not.";
            if constexpr (CanStringifyElements<Expected, Actual>())
                WriteArrays(stream, expected, actual, count);
            results.OnTestFailure(details, stream.GetText());
        }

        template<typename Expected, typename Actual, typename Tolerance>
        void ReportCheckArrayCloseFailure(TestResults& results, Expected const& expected, Actual const& actual, int count,
                                          Tolerance const& tolerance, TestDetails const& details)
        {
            MemoryOutStream stream(256);
            stream << "Expected array elements to be close to within a tolerance of " << Stringify(tolerance).c_str() << " up to "
                   << count << "elements, but they were not.";
            if constexpr (CanStringifyElements<Expected, Actual>())
                WriteArrays(stream, expected, actual, count);
            results.OnTestFailure(details, stream.GetText());
        }

        template<typename Array>
        void WriteArray2D(MemoryOutStream& stream, Array const& array, int rows, int columns)
        {
            stream << "[ ";
            for (int row = 0; row < rows; ++row)
            {
                stream << "[ ";
                for (int column = 0; column < columns; ++column)
                    stream << Stringify(array[row][column]).c_str() << " ";
                stream << "] ";
            }
            stream << "]\n";
        }

        template<typename Expected, typename Actual, typename Tolerance>
        void ReportCheckArray2DCloseFailure(TestResults& results, Expected const& expected, Actual const& actual, int rows, int columns,
                                            Tolerance const& tolerance, TestDetails const& details)
        {
            MemoryOutStream stream(256);
            stream << "Expected array elements to be close to within a tolerance of " << Stringify(tolerance).c_str() << " across "
                   << rows << "rows of " << columns << " columns, but they were not.";
            stream << "\n\tExpected: ";
            WriteArray2D(stream, expected, rows, columns);
            stream << "\t  Actual: ";
            WriteArray2D(stream, actual, rows, columns);
            results.OnTestFailure(details, stream.GetText());
        }
    }

    // The arrays are anything indexable from 0 to count - 1; every pair is
    // compared even after a mismatch, and a mismatch reports once.
    template<typename Expected, typename Actual>
    bool CheckArrayEqual(TestResults& results, Expected const& expected, Actual const& actual, int count, TestDetails const& details)
    {
        bool equal = true;
        for (int i = 0; i < count; ++i)
        {
            if (!(expected[i] == actual[i]))
                equal = false;
        }
        if (equal)
            return true;
        detail::ReportCheckArrayEqualFailure(results, expected, actual, count, details);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArrayClose(TestResults& results, Expected const& expected, Actual const& actual, int count, Tolerance const& tolerance,
                         TestDetails const& details)
    {
        bool close = true;
        for (int i = 0; i < count; ++i)
        {
            if (!AreClose(expected[i], actual[i], tolerance))
                close = false;
        }
        if (close)
            return true;
        detail::ReportCheckArrayCloseFailure(results, expected, actual, count, tolerance, details);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArray2DClose(TestResults& results, Expected const& expected, Actual const& actual, int rows, int columns,
                           Tolerance const& tolerance, TestDetails const& details)
    {
        bool close = true;
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                if (!AreClose(expected[row][column], actual[row][column], tolerance))
                    close = false;
            }
        }
        if (close)
            return true;
        detail::ReportCheckArray2DCloseFailure(results, expected, actual, rows, columns, tolerance, details);
        return false;
    }

#pragma GCC diagnostic pop

    // The null checks report to the current test themselves; name is the
    // source text of the checked expression.
    template<typename Pointer>
    bool CheckNull(Pointer const& value, char const* name, char const* filename, int lineNumber)
    {
        if (value == nullptr)
            return true;
        detail::ReportNullCheckFailure(name, filename, lineNumber, true);
        return false;
    }

    template<typename Pointer>
    bool CheckNotNull(Pointer const& value, char const* name, char const* filename, int lineNumber)
    {
        if (value != nullptr)
            return true;
        detail::ReportNullCheckFailure(name, filename, lineNumber, false);
        return false;
    }
}
