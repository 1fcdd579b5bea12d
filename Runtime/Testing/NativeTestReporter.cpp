#include "Runtime/Testing/NativeTestReporter.h"

#include "Runtime/Testing/TestAttributes.h"
#include "Runtime/Testing/TestFilter.h"
#include "Runtime/Testing/TestObjectQueries.h"
#include "Runtime/Core/Format/PrintfFormat.h"

#include <algorithm>
#include <iterator>

namespace
{
    bool Matches(NativeTestReporter::LogMessage const& expected, Testing::ExpectFailureType type, core::string const& message)
    {
        return expected.first == type && (expected.second.empty() || message.find(expected.second) != core::string::npos);
    }
}

bool NativeTestReporter::Failure::operator==(Failure const& other) const
{
    return line == other.line && fileName == other.fileName && message == other.message;
}

NativeTestReporter::NativeTestReporter()
    : m_AfterTestHook(nullptr)
    , m_TestInProgress(false)
    , m_SummaryOnly(false)
    , m_FirstColumnWidth(100)
    , m_SecondColumnWidth(256)
    , m_SuppressLogOutput(false)
    , m_CurrentTestFailed(false)
    , m_IgnoreLogMessages(false)
    , m_IgnoreWarningMessages(false)
    , m_ObjectCountAtSnapshot(0)
    , m_ObjectSnapshot(kMemDynamicArray)
{
    ResetCurrentTest();
}

NativeTestReporter::~NativeTestReporter()
{
}

void NativeTestReporter::ResetCurrentTest()
{
    m_CurrentTest.emplace("", "", "", "", -1);
}

void NativeTestReporter::MarkCurrentTestFailedLocked()
{
    if (m_CurrentTestFailed)
        return;
    m_CurrentTestFailed = true;
    m_FailedTests.push_back(*m_CurrentTest);
}

bool NativeTestReporter::ShouldIgnoreLogMessages(UnitTest::TestDetails const& details)
{
    return TestAttributes::BaseAttribute::HasAttribute(TestAttributes::BaseAttribute::kIgnoreLogMessages, details);
}

bool NativeTestReporter::ShouldIgnoreWarningMessages(UnitTest::TestDetails const& details)
{
    return TestAttributes::BaseAttribute::HasAttribute(TestAttributes::BaseAttribute::kIgnoreWarnings, details);
}

void NativeTestReporter::TakeObjectSnapshotIfChanged()
{
    Testing::TestObjectQueries const* const queries = Testing::GetTestObjectQueries();
    if (queries == nullptr)
        return;
    const unsigned int count = queries->getRegisteredObjectCount();
    if (count == m_ObjectCountAtSnapshot)
        return;
    m_ObjectSnapshot.resize_uninitialized(0);
    queries->getAllInstanceIDs(m_ObjectSnapshot);
    m_ObjectCountAtSnapshot = count;
}

void NativeTestReporter::ReportTestStart(UnitTest::TestDetails const& details)
{
    if (!m_SummaryOnly)
        ReportTestNameOnTestStart(details);

    {
        Mutex::AutoLock lock(m_Lock);
        m_CurrentTest.emplace(details, details.filename, details.lineNumber);
        m_CurrentTestFailed = false;
        m_IgnoreLogMessages = ShouldIgnoreLogMessages(details);
        m_IgnoreWarningMessages = ShouldIgnoreWarningMessages(details);
        m_SuppressLogOutput.store(true, std::memory_order_relaxed);
        m_TestInProgress.store(true, std::memory_order_release);
    }

    TakeObjectSnapshotIfChanged();

    if (Testing::HasBatchDeleteObjectsForTests())
        ReportFailure(*m_CurrentTest, "Error Objects are still being deleted by the batch delete thread before the test has started");
}

void NativeTestReporter::ReportFailure(UnitTest::TestDetails const& details, char const* failure)
{
    Failure entry;
    entry.fileName.assign(details.filename);
    entry.line = details.lineNumber;
    entry.message.assign(failure);

    Mutex::AutoLock lock(m_Lock);
    if (RemoveExpectedFailureIfMatchLocked(Testing::kExpectFailureCheck, entry.message))
        return;
    if (std::find(m_Failures.begin(), m_Failures.end(), entry) != m_Failures.end())
        return;
    m_Failures.push_back(entry);
    MarkCurrentTestFailedLocked();
}

void NativeTestReporter::ReportTestProperty(UnitTest::TestDetails const&, char const* name, UnitTest::TestProperty const& property)
{
    m_TestProperties[name] = property;
}

void NativeTestReporter::ExpectFailure(Testing::ExpectFailureType type, char const* text)
{
    Mutex::AutoLock lock(m_Lock);
    m_ExpectedFailures.push_back(LogMessage(type, core::string(text, kMemString)));
}

bool NativeTestReporter::RemoveExpectedFailureIfMatchLocked(Testing::ExpectFailureType type, core::string const& message)
{
    for (std::vector<LogMessage>::iterator expected = m_ExpectedFailures.begin(); expected != m_ExpectedFailures.end(); ++expected)
    {
        if (Matches(*expected, type, message))
        {
            m_ExpectedFailures.erase(expected);
            return true;
        }
    }
    return false;
}

bool NativeTestReporter::RemoveExpectedFailureIfMatch(Testing::ExpectFailureType type, core::string const& message)
{
    Mutex::AutoLock lock(m_Lock);
    return RemoveExpectedFailureIfMatchLocked(type, message);
}

bool NativeTestReporter::IsExpectedFailure(Testing::ExpectFailureType type, core::string const& message)
{
    Mutex::AutoLock lock(m_Lock);
    for (LogMessage const& expected : m_ExpectedFailures)
    {
        if (Matches(expected, type, message))
            return true;
    }
    return false;
}

void NativeTestReporter::ReportLogMessage(LogType type, core::string const& message)
{
    const Testing::ExpectFailureType kind = static_cast<Testing::ExpectFailureType>(type);

    Mutex::AutoLock lock(m_Lock);
    // A thread may log just as the test finishes; its message then belongs to no test.
    if (!m_TestInProgress.load(std::memory_order_relaxed))
        return;
    if (RemoveExpectedFailureIfMatchLocked(kind, message))
        return;
    const LogMessage entry(kind, message);
    if (std::find(m_UnexpectedLogMessages.begin(), m_UnexpectedLogMessages.end(), entry) != m_UnexpectedLogMessages.end())
        return;
    if ((type == LogType_Log && m_IgnoreLogMessages) || (type == LogType_Warning && m_IgnoreWarningMessages))
        return;
    m_UnexpectedLogMessages.push_back(entry);
    MarkCurrentTestFailedLocked();
}

void NativeTestReporter::ReportLeakedObjects()
{
    Testing::TestObjectQueries const* const queries = Testing::GetTestObjectQueries();
    if (queries == nullptr || queries->getRegisteredObjectCount() <= m_ObjectCountAtSnapshot)
        return;

    std::sort(m_ObjectSnapshot.begin(), m_ObjectSnapshot.end());
    dynamic_array<int> current(kMemTempAlloc);
    queries->getAllInstanceIDs(current);
    std::sort(current.begin(), current.end());
    dynamic_array<int> created(kMemTempAlloc);
    std::set_difference(current.begin(), current.end(), m_ObjectSnapshot.begin(), m_ObjectSnapshot.end(), std::back_inserter(created));

    for (int instanceID : created)
    {
        core::string className(kMemTempAlloc);
        core::string name("<no name>", kMemTempAlloc);
        if (!queries->describeObject(instanceID, className, name))
            name.assign("<no name>");
        const core::string text = FormatStringUnlimited(
            "Object leak detected: object ID %i of class %s - %s was created during the test and not destroyed", instanceID,
            className.c_str(), name.c_str());
        ReportFailure(*m_CurrentTest, text.c_str());
    }
}

void NativeTestReporter::ReportTestFinish(UnitTest::TestDetails const& details, float secondsElapsed)
{
    {
        Mutex::AutoLock lock(m_Lock);
        m_TestInProgress.store(false, std::memory_order_release);
    }

    Testing::WaitForDeletedObjects();
    if (Testing::HasBatchDeleteObjectsForTests())
        ReportFailure(*m_CurrentTest, "Error Objects are still being deleted by the batch delete thread after the test has finished");

    ReportLeakedObjects();

    // Only now: the two checks above may still consume an announcement.
    {
        Mutex::AutoLock lock(m_Lock);
        if (!m_ExpectedFailures.empty())
            MarkCurrentTestFailedLocked();
    }

    if (!m_SummaryOnly)
        ReportTestStatusOnFinish(details, secondsElapsed);

    {
        Mutex::AutoLock lock(m_Lock);
        // Emptied with their storage: what one test announced or logged must
        // not stay allocated into the memory report at the end of the run.
        m_TestProperties.clear();
        std::vector<Failure>().swap(m_Failures);
        ResetCurrentTest();
        std::vector<LogMessage>().swap(m_UnexpectedLogMessages);
        std::vector<LogMessage>().swap(m_ExpectedFailures);
    }

    if (m_AfterTestHook != nullptr)
        m_AfterTestHook(details, secondsElapsed);
}
