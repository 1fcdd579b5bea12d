#include "Runtime/Testing/ConsoleTestReporter.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/TestFilter.h"
#include "Runtime/Testing/Testing.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>

UNIT_TEST_SUITE(ConsoleTestReporter)
{
    // What the reporter prints, read back from the console.
    struct ConsoleFixture
    {
        ConsoleFixture()
            : details("TestAdd", "Math", "Unit", "./no/such/file.cpp", 2)
        {
            // The running test's own reporter would otherwise keep the text off the console.
            EnableFullLogOutputForCurrentTest();
            reporter.SetFirstColumnWidth(8);
            reporter.SetSecondColumnWidth(20);
        }

        std::string Output() const { return capture.GetText(); }

        UnitTest::TestDetails details;
        ConsoleTestReporter reporter;
        ScopedConsoleCapture capture;
    };

    // A source file of the given lines, removed again with the fixture.
    struct SourceFileFixture
    {
        SourceFileFixture()
        {
            char pattern[] = "/tmp/ozmar-excerpt-XXXXXX";
            const int fd = mkstemp(pattern);
            if (fd >= 0)
                close(fd);
            path = pattern;
        }

        ~SourceFileFixture() { unlink(path.c_str()); }

        void Write(char const* contents)
        {
            FILE* const file = fopen(path.c_str(), "wb");
            if (file == nullptr)
                return;
            fputs(contents, file);
            fclose(file);
        }

        core::string Excerpt(int line) const
        {
            NativeTestReporter::Failure failure;
            failure.fileName = path.c_str();
            failure.line = line;
            failure.message = "message";
            return ConsoleTestReporter().GetSourceCodeForFailure(failure);
        }

        std::string path;
    };

    char const kTwelveLines[] = "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight\nnine\nten\neleven\ntwelve\n";

    TEST_FIXTURE(ConsoleFixture, PassingTest_PrintsAlignedLine_WithWholeMilliseconds)
    {
        reporter.ReportTestStart(details);
        reporter.ReportTestFinish(details, 0.0127f);
        CHECK_EQUAL("[Math]  TestAdd     PASS(12ms)\n", Output());
    }

    TEST_FIXTURE(ConsoleFixture, PassLine_ListsPropertiesInNameOrder)
    {
        UnitTest::TestProperty seven;
        seven.kind = UnitTest::TestProperty::kInt;
        seven.value.asInt = 7;
        UnitTest::TestProperty text;
        text.kind = UnitTest::TestProperty::kText;
        text.text = "x";
        reporter.SetSummaryOnly(true);
        reporter.ReportTestStart(details);
        reporter.SetSummaryOnly(false);
        reporter.ReportTestProperty(details, "b", seven);
        reporter.ReportTestProperty(details, "a", text);
        reporter.ReportTestFinish(details, 0.003f);
        CHECK_EQUAL("PASS(3ms, a: x, b: 7)\n", Output());
    }

    TEST_FIXTURE(ConsoleFixture, PropertyValues_ArePrintedByKind)
    {
        struct Case
        {
            int kind;
            double value;
            char const* printed;
        };
        const Case cases[] = {
            { UnitTest::TestProperty::kInt64, -5, "PASS(0ms, p: -5)\n" },
            { UnitTest::TestProperty::kFloat, 0.5, "PASS(0ms, p: 0.500000f)\n" },
            { UnitTest::TestProperty::kDouble, 0.25, "PASS(0ms, p: 0.250000)\n" },
            { 9, 1, "PASS(0ms, p: )\n" },
        };
        reporter.SetSummaryOnly(true);
        for (Case const& testCase : cases)
        {
            ScopedConsoleCapture caseCapture;
            UnitTest::TestProperty property;
            property.kind = testCase.kind;
            if (testCase.kind == UnitTest::TestProperty::kInt64)
                property.value.asInt64 = static_cast<long long>(testCase.value);
            else if (testCase.kind == UnitTest::TestProperty::kFloat)
                property.value.asFloat = static_cast<float>(testCase.value);
            else
                property.value.asDouble = testCase.value;
            reporter.ReportTestStart(details);
            reporter.ReportTestProperty(details, "p", property);
            // The status line is printed by the reporter itself.
            reporter.ReportTestStatusOnFinish(details, 0.0f);
            reporter.ReportTestFinish(details, 0.0f);
            CHECK_EQUAL(testCase.printed, caseCapture.GetText());
        }
    }

    TEST_FIXTURE(ConsoleFixture, FailedTest_PrintsFailAndEachFailure)
    {
        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "it broke");
        reporter.ReportLogMessage(LogType_Error, "unexpected error");
        reporter.ExpectFailure(Testing::kExpectFailureWarning, "never came");
        reporter.ReportTestFinish(details, 0.5f);
        CHECK_EQUAL("[Math]  TestAdd     FAIL!!!!\n"
                    "\tCHECK FAILURE: it broke (./no/such/file.cpp:2)\n"
                    "\tUNEXPECTED Error: unexpected error\n"
                    "\tEXPECTED Warning: never came\n",
            Output());
    }

    TEST_FIXTURE(ConsoleFixture, FailureWithEmptyMessage_PrintsFileAndLineOnly)
    {
        reporter.SetSummaryOnly(true);
        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "");
        reporter.ReportTestStatusOnFinish(details, 0.0f);
        reporter.ReportTestFinish(details, 0.0f);
        CHECK_EQUAL("FAIL!!!!\n\tCHECK FAILURE: (./no/such/file.cpp:2)\n", Output());
    }

    TEST_FIXTURE(ConsoleFixture, Summary_CountsFailedTests_AndNamesThem)
    {
        const UnitTest::TestDetails other("Line\nBreak", "Strings", "Unit", "file.cpp", 1);
        reporter.SetSummaryOnly(true);
        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "one");
        reporter.ReportFailure(details, "two");
        reporter.ReportTestFinish(details, 0.0f);
        reporter.ReportTestStart(other);
        reporter.ReportFailure(other, "three");
        reporter.ReportTestFinish(other, 0.0f);
        reporter.ReportSummary(5, 0, 0, 1.234f);
        CHECK_EQUAL("Ran 5 tests with 2 failures in 1.23 seconds\n\tFAILED: TestAdd [Math]\n\tFAILED: Line%0ABreak [Strings]\n", Output());
    }

    TEST_FIXTURE(SourceFileFixture, Excerpt_ShowsFiveLinesAroundTheFailure)
    {
        Write(kTwelveLines);
        CHECK_EQUAL("\t\t     1:one\n\t\t=>   2:two\n\t\t     3:three\n\t\t     4:four\n\t\t     5:five\n", Excerpt(2));
        CHECK_EQUAL("\t\t     1:one\n\t\t     2:two\n\t\t=>   3:three\n\t\t     4:four\n\t\t     5:five\n", Excerpt(3));
        CHECK_EQUAL("\t\t     2:two\n\t\t     3:three\n\t\t=>   4:four\n\t\t     5:five\n\t\t     6:six\n", Excerpt(4));
        CHECK_EQUAL("\t\t     8:eight\n\t\t     9:nine\n\t\t=>  10:ten\n\t\t    11:eleven\n\t\t    12:twelve\n", Excerpt(10));
    }

    TEST_FIXTURE(SourceFileFixture, Excerpt_StopsAtTheEndOfTheFile)
    {
        Write("one\ntwo\nthree\n");
        CHECK_EQUAL("\t\t     1:one\n\t\t     2:two\n\t\t=>   3:three\n", Excerpt(3));
    }

    TEST_FIXTURE(SourceFileFixture, Excerpt_ShowsLastLineWithoutLineFeed)
    {
        Write("one\ntwo\nlast");
        CHECK_EQUAL("\t\t     1:one\n\t\t     2:two\n\t\t=>   3:last\n", Excerpt(3));
    }

    TEST(Excerpt_OfUnreadableFile_IsEmpty)
    {
        NativeTestReporter::Failure failure;
        failure.fileName = "./no/such/file.cpp";
        failure.line = 3;
        CHECK(ConsoleTestReporter().GetSourceCodeForFailure(failure).empty());
    }

    TEST_FIXTURE(SourceFileFixture, FailureWhoseMessageIsInTheExcerpt_PrintsFileAndLineBeforeIt)
    {
        Write("int a;\nCHECK(a == 1);\nint b;\n");
        EnableFullLogOutputForCurrentTest();
        const UnitTest::TestDetails details("Test", "Suite", "Unit", path.c_str(), 2);
        ConsoleTestReporter reporter;
        reporter.SetSummaryOnly(true);
        ScopedConsoleCapture capture;
        reporter.ReportTestStart(details);
        reporter.ReportFailure(details, "a == 1");
        reporter.ReportTestStatusOnFinish(details, 0.0f);
        reporter.ReportTestFinish(details, 0.0f);
        const std::string expected = "FAIL!!!!\n\tCHECK FAILURE: (" + path + ":2)\n\t\t     1:int a;\n\t\t=>   2:CHECK(a == 1);\n\t\t     3:int b;\n";
        CHECK_EQUAL(expected, capture.GetText());
    }

    struct IgnoredTestsFixture : ConsoleFixture
    {
        void Add(char const* suiteName, char const* testName, int caseNumber, char const* reasonText)
        {
            DisabledTestInfo info(UnitTest::TestDetails(testName, suiteName, "Unit", "file.cpp", 1));
            info.caseNumber = caseNumber;
            info.reasonText = reasonText;
            ignored.push_back(info);
        }

        std::vector<DisabledTestInfo> ignored;
    };

    TEST_FIXTURE(IgnoredTestsFixture, NoIgnoredTests_PrintNothing)
    {
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("", Output());
    }

    TEST_FIXTURE(IgnoredTestsFixture, TestsWithoutReason_EachGetTheirOwnLine)
    {
        Add("S", "A", 0, "");
        Add("S", "B", 0, "");
        Add("S", "C", 0, "");
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("\n3 tests were IGNORED!\n[S] A: No reason given\n[S] B: No reason given\n[S] C: No reason given\n", Output());
    }

    TEST_FIXTURE(IgnoredTestsFixture, TestsWithTheSameCaseAndReason_ShareOneLine)
    {
        Add("S", "Longest", 42, "flaky");
        Add("S", "Mid", 42, "flaky");
        Add("S", "A", 42, "flaky");
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("\n3 tests were IGNORED!\n[S] A and 2 other tests were ignored: flaky (case 42)\n", Output());
    }

    TEST_FIXTURE(IgnoredTestsFixture, ReasonWithoutCase_EndsWithABlank)
    {
        Add("S", "A", 0, "todo");
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("\n1 test was IGNORED!\n[S] A: todo \n", Output());
    }

    TEST_FIXTURE(IgnoredTestsFixture, IgnoredTests_AreSortedByCaseThenReasonThenNameLength)
    {
        Add("S", "Low", 1, "x");
        Add("S", "NoCase", 0, "");
        Add("S", "HighB", 9, "b");
        Add("S", "HighLonger", 9, "ab");
        Add("S", "HighA", 9, "a");
        Add("S", "Other", 1, "y");
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("\n6 tests were IGNORED!\n"
                    "[S] HighB: b (case 9)\n"
                    "[S] HighLonger: ab (case 9)\n"
                    "[S] HighA: a (case 9)\n"
                    "[S] Other: y (case 1)\n"
                    "[S] Low: x (case 1)\n"
                    "[S] NoCase: No reason given\n",
            Output());
        CHECK_EQUAL("HighB", ignored[0].details.testName);
        CHECK_EQUAL("NoCase", ignored[5].details.testName);
    }

    TEST_FIXTURE(IgnoredTestsFixture, CaseWithoutReason_PrintsTheCase_AndOneOtherIsSingular)
    {
        Add("S", "A", 7, "");
        Add("T", "Bb", 3, "same");
        Add("T", "Ccc", 3, "same");
        reporter.ReportIgnoredTests(ignored);
        CHECK_EQUAL("\n3 tests were IGNORED!\n[S] A: (case 7)\n[T] Bb and 1 other test was ignored: same (case 3)\n", Output());
    }
}
