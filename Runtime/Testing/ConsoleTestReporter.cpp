#include "Runtime/Testing/ConsoleTestReporter.h"

#include "External/UnitTest++/src/MemoryOutStream.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Testing/TestFilter.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Utilities/Word.h"

#include <stdio.h>
#include <string.h>
#include <algorithm>

namespace
{
    const int kLineBufferLength = 1024;
    const int kExcerptLineCount = 5;

    // The whole file, or false when it cannot be read.
    bool ReadWholeFile(char const* path, core::string& contents)
    {
        FILE* const file = fopen(path, "rb");
        if (file == nullptr)
            return false;
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
            contents.append(buffer, count);
        const bool ok = ferror(file) == 0;
        fclose(file);
        return ok;
    }

    void WritePropertyValue(UnitTest::MemoryOutStream& stream, UnitTest::TestProperty const& property)
    {
        switch (property.kind)
        {
            case UnitTest::TestProperty::kInt:
                stream << property.value.asInt;
                break;
            case UnitTest::TestProperty::kInt64:
                stream << property.value.asInt64;
                break;
            case UnitTest::TestProperty::kFloat:
                stream << property.value.asFloat;
                break;
            case UnitTest::TestProperty::kDouble:
                stream << property.value.asDouble;
                break;
            case UnitTest::TestProperty::kText:
                stream << property.text.c_str();
                break;
            default:
                break;
        }
    }

    void PrintBlanks(int count)
    {
        count = std::min(count, kLineBufferLength);
        if (count > 0)
            printf_console("%*s", count, "");
    }

    // Case number descending, then reason text descending (a longer text
    // before its own prefix), then the escaped name's length ascending.
    bool GroupByBugAndReason(DisabledTestInfo const& a, DisabledTestInfo const& b)
    {
        if (a.caseNumber != b.caseNumber)
            return a.caseNumber > b.caseNumber;
        const int reasonOrder = strcmp(a.reasonText.c_str(), b.reasonText.c_str());
        if (reasonOrder != 0)
            return reasonOrder > 0;
        return ConvertNonPrintableCharsToHex(a.details.testName).size() < ConvertNonPrintableCharsToHex(b.details.testName).size();
    }

    bool IsSameGroup(DisabledTestInfo const& a, DisabledTestInfo const& b)
    {
        return a.caseNumber == b.caseNumber && a.reasonText == b.reasonText;
    }
}

void ConsoleTestReporter::ReportTestNameOnTestStart(UnitTest::TestDetails const& details)
{
    char line[kLineBufferLength + 1];
    memset(line, ' ', kLineBufferLength);
    line[kLineBufferLength] = '\0';
    // Suite names too long for the line are cut at its end.
    const int written = snprintf(line, sizeof(line), "[%s]", details.suiteName);
    if (written >= 0 && written < kLineBufferLength)
        line[written] = ' ';
    line[std::max(0, std::min(m_FirstColumnWidth, kLineBufferLength))] = '\0';

    const core::string name = ConvertNonPrintableCharsToHex(details.testName);
    printf_console("%s%s", line, name.c_str());
    PrintBlanks(m_SecondColumnWidth - m_FirstColumnWidth - static_cast<int>(name.size()));
}

core::string ConsoleTestReporter::GetSourceCodeForFailure(Failure const& failure) const
{
    core::string excerpt;
    core::string contents(kMemTempAlloc);
    if (!ReadWholeFile(failure.fileName.c_str(), contents))
        return excerpt;

    const int firstLine = failure.line >= 4 ? failure.line - 2 : 1;
    size_t position = 0;
    for (int line = 1; line < firstLine && position < contents.size(); ++line)
    {
        const size_t lineFeed = contents.find('\n', position);
        position = lineFeed == core::string::npos ? contents.size() : lineFeed + 1;
    }

    for (int line = firstLine; line < firstLine + kExcerptLineCount && position < contents.size(); ++line)
    {
        const size_t lineFeed = contents.find('\n', position);
        const size_t end = lineFeed == core::string::npos ? contents.size() : lineFeed + 1;
        core::string text(contents.c_str() + position, end - position, kMemTempAlloc);
        // A last line without its own line feed still ends its excerpt line.
        if (lineFeed == core::string::npos)
            text += '\n';
        excerpt += FormatStringUnlimited("\t\t%s%4i:%s", line == failure.line ? "=>" : "  ", line, text.c_str());
        position = end;
    }
    return excerpt;
}

void ConsoleTestReporter::ReportTestStatusOnFinish(UnitTest::TestDetails const& details, float secondsElapsed)
{
    if (m_CurrentTestFailed)
    {
        printf_console("FAIL!!!!\n");
    }
    else
    {
        if (secondsElapsed < 0.0f)
        {
            const core::string name = ConvertNonPrintableCharsToHex(details.testName);
            fprintf(stderr, "Test %s reported negative time: %fms. Time output clamped to 0ms.\n", name.c_str(), secondsElapsed * 1000.0);
            secondsElapsed = 0.0f;
        }
        UnitTest::MemoryOutStream status(256);
        status << "PASS(" << static_cast<int>(secondsElapsed * 1000.0f) << "ms";
        for (auto const& property : m_TestProperties)
        {
            status << ", " << property.first.c_str() << ": ";
            WritePropertyValue(status, property.second);
        }
        status << ")\n";
        printf_console("%s", status.GetText());
    }

    for (Failure const& failure : m_Failures)
    {
        const core::string excerpt = GetSourceCodeForFailure(failure);
        if (failure.message.empty() || excerpt.find(failure.message) != core::string::npos)
            printf_console("\tCHECK FAILURE: (%s:%i)\n", failure.fileName.c_str(), failure.line);
        else
            printf_console("\tCHECK FAILURE: %s (%s:%i)\n", failure.message.c_str(), failure.fileName.c_str(), failure.line);
        printf_console("%s", excerpt.c_str());
    }

    for (LogMessage const& message : m_UnexpectedLogMessages)
        printf_console("\tUNEXPECTED %s: %s\n", Testing::ExpectFailureTypeToString(message.first), message.second.c_str());

    for (LogMessage const& expected : m_ExpectedFailures)
        printf_console("\tEXPECTED %s: %s\n", Testing::ExpectFailureTypeToString(expected.first), expected.second.c_str());
}

void ConsoleTestReporter::ReportSummary(int totalTestCount, int, int, float secondsElapsed)
{
    printf_console("Ran %i tests with %i failures in %.2f seconds\n", totalTestCount, static_cast<int>(m_FailedTests.size()), secondsElapsed);
    for (UnitTest::TestDetails const& failed : m_FailedTests)
        printf_console("\tFAILED: %s [%s]\n", ConvertNonPrintableCharsToHex(failed.testName).c_str(), failed.suiteName);
}

void ConsoleTestReporter::ReportIgnoredTests(std::vector<DisabledTestInfo>& ignoredTests)
{
    if (ignoredTests.empty())
        return;

    // The entries cannot be assigned (their details are constant), so the
    // record is rebuilt in sorted order.
    std::vector<DisabledTestInfo const*> order;
    for (DisabledTestInfo const& info : ignoredTests)
        order.push_back(&info);
    std::stable_sort(order.begin(), order.end(), [](DisabledTestInfo const* a, DisabledTestInfo const* b) { return GroupByBugAndReason(*a, *b); });
    std::vector<DisabledTestInfo> sorted;
    sorted.reserve(order.size());
    for (DisabledTestInfo const* info : order)
        sorted.push_back(*info);
    ignoredTests.swap(sorted);

    printf_console("\n%zu %s IGNORED!\n", ignoredTests.size(), ignoredTests.size() == 1 ? "test was" : "tests were");

    for (size_t i = 0; i < ignoredTests.size();)
    {
        DisabledTestInfo const& info = ignoredTests[i];
        size_t others = 0;
        if (!info.reasonText.empty())
        {
            while (i + 1 + others < ignoredTests.size() && IsSameGroup(info, ignoredTests[i + 1 + others]))
                ++others;
        }

        printf_console("[%s] %s", info.details.suiteName, ConvertNonPrintableCharsToHex(info.details.testName).c_str());
        if (others != 0)
            printf_console(" and %d other %s ignored", static_cast<int>(others), others == 1 ? "test was" : "tests were");
        printf_console(": ");
        if (!info.reasonText.empty())
            printf_console("%s ", info.reasonText.c_str());
        if (info.caseNumber != 0)
            printf_console("(case %i)", info.caseNumber);
        else if (info.reasonText.empty())
            printf_console("No reason given");
        printf_console("\n");

        i += 1 + others;
    }
}
