#pragma once

// The check functions behind the check macros. A check returns true when it
// holds; otherwise it reports exactly one failure and returns false. Two
// forms: one reports to given results and details (for a runner's own use),
// the other, which the macros call, takes only the check's site. The site
// form keeps the comparison inline and leaves everything else (finding the
// running test, making texts, reporting) to a cold function, so a check
// expands to a compare and a branch.

#include "External/UnitTest++/src/CurrentTest.h"
#include "External/UnitTest++/src/MemoryOutStream.h"
#include "External/UnitTest++/src/Stringifier.h"
#include "External/UnitTest++/src/TestDetails.h"
#include "External/UnitTest++/src/TestResults.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#define UNITTEST_COLD __attribute__((noinline, cold))
#define UNITTEST_INLINE_CHECK inline __attribute__((always_inline))

namespace UnitTest
{
    // Where a check stands in its test's source.
    struct CheckSite
    {
        char const* filename;
        int lineNumber;
    };

    void ReportCheckEqualFailureStringified(TestResults& results, char const* message, TestDetails const& details,
                                            std::string const& expected, std::string const& actual);
    void ReportCheckNotEqualFailureStringified(TestResults& results, TestDetails const& details, std::string const& value);
    // The same for the running test, at a site.
    UNITTEST_COLD void ReportCheckEqualFailureStringified(CheckSite site, std::string const& expected, std::string const& actual);

    namespace detail
    {
        extern char const* const kCheckEqualFailureMessage;

        void ReportCheckEqualFailure(TestResults& results, TestDetails const& details);
        void ReportCheckNotEqualFailure(TestResults& results, TestDetails const& details);
        void ReportCheckCloseFailure(TestResults& results, TestDetails const& details);
        void ReportStringCheckEqualFailure(TestResults& results, char const* expected, char const* actual, TestDetails const& details);
        void ReportNullCheckFailure(char const* name, char const* filename, int lineNumber, bool expectedNull);
        // A failed CHECK: the text is the checked expression.
        UNITTEST_COLD void ReportCheckFailure(CheckSite site, char const* text);
        UNITTEST_COLD void FailCheckEqual(CheckSite site, int expected, int actual);
        UNITTEST_COLD void FailCheckEqual(CheckSite site, unsigned long expected, unsigned long actual);
        UNITTEST_COLD void FailCheckEqual(CheckSite site, char const* expected, char const* actual);

        // The running test's results and the details of a check at site.
        TestResults& CurrentResults();
        TestDetails SiteDetails(CheckSite site);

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

    namespace detail
    {
        // Every pair is compared, also after a mismatch.
        template<typename Expected, typename Actual>
        bool AreArraysEqual(Expected const& expected, Actual const& actual, int count)
        {
            bool equal = true;
            for (int i = 0; i < count; ++i)
            {
                if (!(expected[i] == actual[i]))
                    equal = false;
            }
            return equal;
        }

        template<typename Expected, typename Actual, typename Tolerance>
        bool AreArraysClose(Expected const& expected, Actual const& actual, int count, Tolerance const& tolerance)
        {
            bool close = true;
            for (int i = 0; i < count; ++i)
            {
                if (!AreClose(expected[i], actual[i], tolerance))
                    close = false;
            }
            return close;
        }

        template<typename Expected, typename Actual, typename Tolerance>
        bool AreArrays2DClose(Expected const& expected, Actual const& actual, int rows, int columns, Tolerance const& tolerance)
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
            return close;
        }
    }

    // The arrays are anything indexable from 0 to count - 1; every pair is
    // compared even after a mismatch, and a mismatch reports once.
    template<typename Expected, typename Actual>
    bool CheckArrayEqual(TestResults& results, Expected const& expected, Actual const& actual, int count, TestDetails const& details)
    {
        if (detail::AreArraysEqual(expected, actual, count))
            return true;
        detail::ReportCheckArrayEqualFailure(results, expected, actual, count, details);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArrayClose(TestResults& results, Expected const& expected, Actual const& actual, int count, Tolerance const& tolerance,
                         TestDetails const& details)
    {
        if (detail::AreArraysClose(expected, actual, count, tolerance))
            return true;
        detail::ReportCheckArrayCloseFailure(results, expected, actual, count, tolerance, details);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArray2DClose(TestResults& results, Expected const& expected, Actual const& actual, int rows, int columns,
                           Tolerance const& tolerance, TestDetails const& details)
    {
        if (detail::AreArrays2DClose(expected, actual, rows, columns, tolerance))
            return true;
        detail::ReportCheckArray2DCloseFailure(results, expected, actual, rows, columns, tolerance, details);
        return false;
    }

    // The site forms the check macros call. A type whose equality or
    // closeness means something else overloads these for itself.
    namespace detail
    {
        template<typename Expected, typename Actual>
        UNITTEST_COLD void FailCheckEqual(CheckSite site, Expected const& expected, Actual const& actual)
        {
            CheckEqual(CurrentResults(), expected, actual, SiteDetails(site));
        }

        template<typename Expected, typename Actual>
        UNITTEST_COLD void FailCheckNotEqual(CheckSite site, Expected const& expected, Actual const& actual)
        {
            CheckNotEqual(CurrentResults(), expected, actual, SiteDetails(site));
        }

        template<typename Expected, typename Actual, typename Tolerance>
        UNITTEST_COLD void FailCheckClose(CheckSite site, Expected const& expected, Actual const& actual, Tolerance const& tolerance)
        {
            CheckClose(CurrentResults(), expected, actual, tolerance, SiteDetails(site));
        }

        template<typename Expected, typename Actual>
        UNITTEST_COLD void FailCheckArrayEqual(CheckSite site, Expected const& expected, Actual const& actual, int count)
        {
            ReportCheckArrayEqualFailure(CurrentResults(), expected, actual, count, SiteDetails(site));
        }

        template<typename Expected, typename Actual, typename Tolerance>
        UNITTEST_COLD void FailCheckArrayClose(CheckSite site, Expected const& expected, Actual const& actual, int count,
                                               Tolerance const& tolerance)
        {
            ReportCheckArrayCloseFailure(CurrentResults(), expected, actual, count, tolerance, SiteDetails(site));
        }

        template<typename Expected, typename Actual, typename Tolerance>
        UNITTEST_COLD void FailCheckArray2DClose(CheckSite site, Expected const& expected, Actual const& actual, int rows, int columns,
                                                 Tolerance const& tolerance)
        {
            ReportCheckArray2DCloseFailure(CurrentResults(), expected, actual, rows, columns, tolerance, SiteDetails(site));
        }
    }

    template<typename Expected, typename Actual>
    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, Expected const& expected, Actual const& actual)
    {
        if (expected == actual)
            return true;
        detail::FailCheckEqual(site, expected, actual);
        return false;
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, int expected, int actual)
    {
        if (expected == actual)
            return true;
        detail::FailCheckEqual(site, expected, actual);
        return false;
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, unsigned long expected, unsigned long actual)
    {
        if (expected == actual)
            return true;
        detail::FailCheckEqual(site, expected, actual);
        return false;
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, char const* expected, char const* actual)
    {
        if (detail::AreStringsEqual(expected, actual))
            return true;
        detail::FailCheckEqual(site, expected, actual);
        return false;
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, char* expected, char* actual)
    {
        return CheckEqual(site, static_cast<char const*>(expected), static_cast<char const*>(actual));
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, char* expected, char const* actual)
    {
        return CheckEqual(site, static_cast<char const*>(expected), actual);
    }

    UNITTEST_INLINE_CHECK bool CheckEqual(CheckSite site, char const* expected, char* actual)
    {
        return CheckEqual(site, expected, static_cast<char const*>(actual));
    }

    template<typename Expected, typename Actual>
    UNITTEST_INLINE_CHECK bool CheckNotEqual(CheckSite site, Expected const& expected, Actual const& actual)
    {
        if (expected != actual)
            return true;
        detail::FailCheckNotEqual(site, expected, actual);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    UNITTEST_INLINE_CHECK bool CheckClose(CheckSite site, Expected const& expected, Actual const& actual, Tolerance const& tolerance)
    {
        if (AreClose(expected, actual, tolerance))
            return true;
        detail::FailCheckClose(site, expected, actual, tolerance);
        return false;
    }

    template<typename Expected, typename Actual>
    bool CheckArrayEqual(CheckSite site, Expected const& expected, Actual const& actual, int count)
    {
        if (detail::AreArraysEqual(expected, actual, count))
            return true;
        detail::FailCheckArrayEqual(site, expected, actual, count);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArrayClose(CheckSite site, Expected const& expected, Actual const& actual, int count, Tolerance const& tolerance)
    {
        if (detail::AreArraysClose(expected, actual, count, tolerance))
            return true;
        detail::FailCheckArrayClose(site, expected, actual, count, tolerance);
        return false;
    }

    template<typename Expected, typename Actual, typename Tolerance>
    bool CheckArray2DClose(CheckSite site, Expected const& expected, Actual const& actual, int rows, int columns, Tolerance const& tolerance)
    {
        if (detail::AreArrays2DClose(expected, actual, rows, columns, tolerance))
            return true;
        detail::FailCheckArray2DClose(site, expected, actual, rows, columns, tolerance);
        return false;
    }

#pragma GCC diagnostic pop

    // The null checks report to the current test themselves; name is the
    // source text of the checked expression.
    template<typename Pointer>
    UNITTEST_INLINE_CHECK bool CheckNull(Pointer const& value, char const* name, char const* filename, int lineNumber)
    {
        if (value == nullptr)
            return true;
        detail::ReportNullCheckFailure(name, filename, lineNumber, true);
        return false;
    }

    template<typename Pointer>
    UNITTEST_INLINE_CHECK bool CheckNotNull(Pointer const& value, char const* name, char const* filename, int lineNumber)
    {
        if (value != nullptr)
            return true;
        detail::ReportNullCheckFailure(name, filename, lineNumber, false);
        return false;
    }
}
