#include "Runtime/Testing/NativeTestReporter.h"

#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/TestFilter.h"
#include "Runtime/Testing/TestObjectQueries.h"
#include "Runtime/Testing/Testing.h"

#include <algorithm>
#include <string>
#include <vector>

UNIT_TEST_SUITE(NativeTestReporter)
{
    // Records what the base hands to the concrete reporter.
    class RecordingNativeReporter : public NativeTestReporter
    {
    public:
        void ReportSummary(int, int, int, float) override {}
        void ReportIgnoredTests(std::vector<DisabledTestInfo>&) override {}
        void ReportTestNameOnTestStart(UnitTest::TestDetails const&) override { ++namesReported; }

        void ReportTestStatusOnFinish(UnitTest::TestDetails const&, float) override
        {
            ++statusesReported;
            failedAtFinish = m_CurrentTestFailed;
            failures = m_Failures;
            unexpected = m_UnexpectedLogMessages;
            unconsumed = m_ExpectedFailures;
        }

        int namesReported = 0;
        int statusesReported = 0;
        bool failedAtFinish = false;
        std::vector<Failure> failures;
        std::vector<LogMessage> unexpected;
        std::vector<LogMessage> unconsumed;
    };

    struct ReporterFixture
    {
        ReporterFixture()
            : details("Test", "Suite", "Unit", "file.cpp", 10)
        {
        }

        void Start() { reporter.ReportTestStart(details); }
        void Finish() { reporter.ReportTestFinish(details, 0.0f); }

        UnitTest::TestDetails details;
        RecordingNativeReporter reporter;
    };

    TEST_FIXTURE(ReporterFixture, PassingTest_IsNotListedAsFailed)
    {
        Start();
        Finish();
        CHECK(!reporter.failedAtFinish);
        CHECK(reporter.GetFailedTests().empty());
        CHECK_EQUAL(1, reporter.namesReported);
        CHECK_EQUAL(1, reporter.statusesReported);
    }

    TEST_FIXTURE(ReporterFixture, SameErrorLoggedTwice_GivesOneUnexpectedMessage_AndOneFailedTest)
    {
        Start();
        reporter.ReportLogMessage(LogType_Error, "broken");
        reporter.ReportLogMessage(LogType_Error, "broken");
        Finish();
        CHECK_EQUAL(1u, reporter.unexpected.size());
        CHECK_EQUAL(1u, reporter.GetFailedTests().size());
        CHECK(reporter.failedAtFinish);
    }

    TEST_FIXTURE(ReporterFixture, EachLogKind_FailsTheTest_UnlessAnnounced)
    {
        const LogType kinds[] = { LogType_Error, LogType_Assert, LogType_Warning, LogType_Log };
        for (LogType kind : kinds)
        {
            RecordingNativeReporter unannounced;
            unannounced.ReportTestStart(details);
            unannounced.ReportLogMessage(kind, "message");
            unannounced.ReportTestFinish(details, 0.0f);
            CHECK_EQUAL(1u, unannounced.GetFailedTests().size());

            RecordingNativeReporter announced;
            announced.ReportTestStart(details);
            announced.ExpectFailure(static_cast<Testing::ExpectFailureType>(kind), "mess");
            announced.ReportLogMessage(kind, "message");
            announced.ReportTestFinish(details, 0.0f);
            CHECK(announced.GetFailedTests().empty());
        }
    }

    TEST_FIXTURE(ReporterFixture, EmptyExpectation_ConsumesAnyMessageOfItsKind_Only)
    {
        Start();
        reporter.ExpectFailure(Testing::kExpectFailureError, "");
        reporter.ReportLogMessage(LogType_Warning, "a warning");
        reporter.ReportLogMessage(LogType_Error, "any error at all");
        Finish();
        CHECK_EQUAL(1u, reporter.unexpected.size());
        if (reporter.unexpected.size() == 1)
            CHECK_EQUAL(Testing::kExpectFailureWarning, reporter.unexpected[0].first);
        CHECK(reporter.unconsumed.empty());
    }

    TEST_FIXTURE(ReporterFixture, MessageConsumesOnlyTheFirstMatchingExpectation)
    {
        Start();
        reporter.ExpectFailure(Testing::kExpectFailureError, "a");
        reporter.ExpectFailure(Testing::kExpectFailureError, "b");
        reporter.ReportLogMessage(LogType_Error, "only b");
        Finish();
        CHECK(reporter.unexpected.empty());
        CHECK_EQUAL(1u, reporter.unconsumed.size());
        if (reporter.unconsumed.size() == 1)
            CHECK_EQUAL("a", reporter.unconsumed[0].second);
        CHECK(reporter.failedAtFinish);
    }

    TEST_FIXTURE(ReporterFixture, AnnouncedFailureThatNeverHappens_FailsTheTest)
    {
        Start();
        reporter.ExpectFailure(Testing::kExpectFailureLog, "never logged");
        Finish();
        CHECK(reporter.failedAtFinish);
        CHECK_EQUAL(1u, reporter.GetFailedTests().size());
        CHECK_EQUAL(1u, reporter.unconsumed.size());
    }

    TEST_FIXTURE(ReporterFixture, CheckFailureContainingAnnouncedText_IsConsumed)
    {
        Start();
        reporter.ExpectFailure(Testing::kExpectFailureCheck, "to be the same");
        reporter.ReportFailure(details, "Expected values to be the same, but they were not");
        Finish();
        CHECK(reporter.failures.empty());
        CHECK(!reporter.failedAtFinish);
    }

    TEST_FIXTURE(ReporterFixture, SameFailureTwice_IsRecordedOnce_OtherLineTwice)
    {
        const UnitTest::TestDetails otherLine(details, "file.cpp", 11);
        Start();
        reporter.ReportFailure(details, "failed");
        reporter.ReportFailure(details, "failed");
        reporter.ReportFailure(otherLine, "failed");
        Finish();
        CHECK_EQUAL(2u, reporter.failures.size());
        CHECK_EQUAL(1u, reporter.GetFailedTests().size());
    }

    TEST(IgnoreWarningsAttribute_ToleratesWarningsButNotErrors)
    {
        UnitTest::Test test("Test", "Suite", "Unit", "file.cpp", 10);
        test.m_attributes.push_back(new TestAttributes::IgnoreWarnings());

        RecordingNativeReporter warningOnly;
        warningOnly.ReportTestStart(test.m_details);
        warningOnly.ReportLogMessage(LogType_Warning, "tolerated");
        warningOnly.ReportTestFinish(test.m_details, 0.0f);
        CHECK(warningOnly.unexpected.empty());
        CHECK(warningOnly.GetFailedTests().empty());

        RecordingNativeReporter withError;
        withError.ReportTestStart(test.m_details);
        withError.ReportLogMessage(LogType_Warning, "tolerated");
        withError.ReportLogMessage(LogType_Error, "not tolerated");
        withError.ReportTestFinish(test.m_details, 0.0f);
        CHECK_EQUAL(1u, withError.unexpected.size());
        CHECK_EQUAL(1u, withError.GetFailedTests().size());
    }

    TEST(IgnoreLogMessagesAttribute_ToleratesPlainLogMessagesOnly)
    {
        UnitTest::Test test("Test", "Suite", "Unit", "file.cpp", 10);
        test.m_attributes.push_back(new TestAttributes::IgnoreLogMessages());

        RecordingNativeReporter reporter;
        reporter.ReportTestStart(test.m_details);
        reporter.ReportLogMessage(LogType_Log, "tolerated");
        reporter.ReportLogMessage(LogType_Warning, "not tolerated");
        reporter.ReportTestFinish(test.m_details, 0.0f);
        CHECK_EQUAL(1u, reporter.unexpected.size());
        CHECK(NativeTestReporter::ShouldIgnoreLogMessages(test.m_details));
        CHECK(!NativeTestReporter::ShouldIgnoreWarningMessages(test.m_details));
    }

    TEST_FIXTURE(ReporterFixture, LogMessageOutsideATest_BelongsToNoTest)
    {
        Start();
        Finish();
        reporter.ReportLogMessage(LogType_Error, "after the test");
        Start();
        Finish();
        CHECK(reporter.unexpected.empty());
        CHECK(reporter.GetFailedTests().empty());
    }

    TEST_FIXTURE(ReporterFixture, SummaryOnly_ReportsNeitherNameNorStatus_ButCountsFailures)
    {
        reporter.SetSummaryOnly(true);
        Start();
        reporter.ReportFailure(details, "failed");
        Finish();
        CHECK_EQUAL(0, reporter.namesReported);
        CHECK_EQUAL(0, reporter.statusesReported);
        CHECK_EQUAL(1u, reporter.GetFailedTests().size());
    }

    TEST_FIXTURE(ReporterFixture, FailedTests_ListEachFailedTestOnceInOrder)
    {
        const UnitTest::TestDetails second("Second", "Suite", "Unit", "file.cpp", 20);
        Start();
        reporter.ReportFailure(details, "one");
        reporter.ReportFailure(details, "two");
        Finish();
        reporter.ReportTestStart(second);
        reporter.ReportTestFinish(second, 0.0f);
        reporter.ReportTestStart(second);
        reporter.ReportLogMessage(LogType_Error, "broken");
        reporter.ReportTestFinish(second, 0.0f);
        CHECK_EQUAL(2u, reporter.GetFailedTests().size());
        if (reporter.GetFailedTests().size() == 2)
        {
            CHECK_EQUAL("Test", reporter.GetFailedTests()[0].testName);
            CHECK_EQUAL("Second", reporter.GetFailedTests()[1].testName);
        }
    }

    TEST_FIXTURE(ReporterFixture, LaterPropertyOfTheSameName_ReplacesTheEarlier)
    {
        class PropertyReporter : public RecordingNativeReporter
        {
        public:
            void ReportTestStatusOnFinish(UnitTest::TestDetails const&, float) override { properties = m_TestProperties; }
            std::map<std::string, UnitTest::TestProperty> properties;
        };
        PropertyReporter propertyReporter;
        UnitTest::TestProperty first;
        first.value.asInt = 1;
        UnitTest::TestProperty second;
        second.value.asInt = 2;
        propertyReporter.ReportTestStart(details);
        propertyReporter.ReportTestProperty(details, "Time", first);
        propertyReporter.ReportTestProperty(details, "Time", second);
        propertyReporter.ReportTestFinish(details, 0.0f);
        CHECK_EQUAL(1u, propertyReporter.properties.size());
        CHECK_EQUAL(2, propertyReporter.properties["Time"].value.asInt);
    }

    TEST_FIXTURE(ReporterFixture, AfterTestHook_RunsLast_WithTheTestsDetails)
    {
        static char const* s_TestName;
        s_TestName = nullptr;
        reporter.SetAfterTestHook([](UnitTest::TestDetails const& finished, float) { s_TestName = finished.testName; });
        Start();
        Finish();
        CHECK_EQUAL("Test", s_TestName);
    }

    // A registry of engine objects for the leak check, standing in for the
    // object model.
    struct FakeObjectRegistry
    {
        static std::vector<int>& Objects()
        {
            static std::vector<int> s_Objects;
            return s_Objects;
        }

        static bool HasBatchDeleteObjects() { return false; }
        static unsigned int GetCount() { return static_cast<unsigned int>(Objects().size()); }

        static void GetAllInstanceIDs(dynamic_array<int>& instanceIDs)
        {
            for (int instanceID : Objects())
                instanceIDs.push_back(instanceID);
        }

        static bool Describe(int instanceID, core::string& className, core::string& name)
        {
            className = "GameObject";
            if (instanceID % 2 == 0)
                name = "Named";
            return true;
        }
    };

    struct ObjectRegistryFixture : ReporterFixture
    {
        ObjectRegistryFixture()
        {
            FakeObjectRegistry::Objects() = { 8, 4 };
            Testing::SetTestObjectQueries(&kQueries);
        }

        ~ObjectRegistryFixture()
        {
            Testing::SetTestObjectQueries(nullptr);
            // With its storage: the registry outlives the run's memory report.
            std::vector<int>().swap(FakeObjectRegistry::Objects());
        }

        static constexpr Testing::TestObjectQueries kQueries = { &FakeObjectRegistry::HasBatchDeleteObjects, &FakeObjectRegistry::GetCount,
            &FakeObjectRegistry::GetAllInstanceIDs, &FakeObjectRegistry::Describe };
    };

    TEST_FIXTURE(ObjectRegistryFixture, ObjectsCreatedAndNotDestroyed_EachGiveOneLeakFailure_InIdentifierOrder)
    {
        Start();
        FakeObjectRegistry::Objects().push_back(13);
        FakeObjectRegistry::Objects().push_back(12);
        Finish();
        CHECK_EQUAL(2u, reporter.failures.size());
        if (reporter.failures.size() == 2)
        {
            CHECK_EQUAL("Object leak detected: object ID 12 of class GameObject - Named was created during the test and not destroyed",
                reporter.failures[0].message);
            CHECK_EQUAL("Object leak detected: object ID 13 of class GameObject - <no name> was created during the test and not destroyed",
                reporter.failures[1].message);
        }
        CHECK(reporter.failedAtFinish);
    }

    TEST_FIXTURE(ObjectRegistryFixture, TestThatCreatesOneObjectAndDestroysAnother_LeaksNothing)
    {
        Start();
        FakeObjectRegistry::Objects() = { 8, 21 };
        Finish();
        CHECK(reporter.failures.empty());
    }

    TEST_FIXTURE(ObjectRegistryFixture, AnnouncedLeak_IsConsumed)
    {
        Start();
        reporter.ExpectFailure(Testing::kExpectFailureCheck, "object ID 30");
        FakeObjectRegistry::Objects().push_back(30);
        Finish();
        CHECK(reporter.failures.empty());
        CHECK(!reporter.failedAtFinish);
    }
}
