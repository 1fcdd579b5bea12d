#include "Runtime/Profiler/MemoryProfiler.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{
    struct LoggedRecord
    {
        LogType type;
        std::string text;
    };

    std::vector<LoggedRecord>* gLoggedRecords = nullptr;

    bool RecordLogEntry(LogType type, const char* format, va_list arguments)
    {
        if (gLoggedRecords != nullptr)
        {
            char buffer[16384];
            vsnprintf(buffer, sizeof(buffer), format, arguments);
            gLoggedRecords->push_back(LoggedRecord{ type, buffer });
        }
        return true;
    }

    // Every record dispatched while the fixture lives, as the clean log
    // handlers receive it.
    struct LogRecordingFixture
    {
        LogRecordingFixture()
        {
            gLoggedRecords = &records;
            AddCleanLogEntryHandler(&RecordLogEntry);
        }
        ~LogRecordingFixture()
        {
            RemoveCleanLogEntryHandler(&RecordLogEntry);
            gLoggedRecords = nullptr;
        }

        std::vector<LoggedRecord> records;
    };

    MemoryProfiler& Profiler()
    {
        return *MemoryProfiler::s_MemoryProfiler;
    }

    size_t CountOf(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Runs this test executable again on one small test; its clean exit
    // runs the run-time clean-up.
    void RunOneTestOfThisExecutable(void*)
    {
        execl("/proc/self/exe", "NativeTests", "-runNativeTests", "TestProtocol.GetProcessId_IsTheProcessIdentifier", static_cast<char*>(nullptr));
        _exit(127);
    }
}

UNIT_TEST_SUITE(MemoryProfilerLeakReport)
{
    TEST(GetIgnoredMemoryLabels_AreTheTemporaryLogAndProfilerLabels)
    {
        dynamic_array<MemLabelIdentifier> ignored(kMemTempAlloc);
        MemoryProfiler::GetIgnoredMemoryLabels(ignored);
        const MemLabelIdentifier expected[] = { 1, 3, 2, 12, 63, 64 };
        CHECK_EQUAL(6u, unsigned(ignored.size()));
        for (size_t i = 0; i < ignored.size() && i < 6; ++i)
            CHECK_EQUAL(expected[i], ignored[i]);
    }

    TEST(MemoryToID_TwoRegistrationsAddUp_AndUnregisteringBothErasesTheEntry)
    {
        const uint64_t identifier = 0x5EED0001;
        Profiler().RegisterMemoryToID(identifier, 100);
        Profiler().RegisterMemoryToID(identifier, 28);
        CHECK_EQUAL(128u, unsigned(Profiler().GetMemoryForID(identifier)));
        Profiler().UnregisterMemoryToID(identifier, 100);
        CHECK_EQUAL(28u, unsigned(Profiler().GetMemoryForID(identifier)));
        Profiler().UnregisterMemoryToID(identifier, 28);
        CHECK_EQUAL(0u, unsigned(Profiler().GetMemoryForID(identifier)));
        // Erased, not kept at zero: a further release is an unknown identifier.
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Id not found in map");
        Profiler().UnregisterMemoryToID(identifier, 1);
    }

    TEST(MemoryToID_ReleasingAnUnknownIdentifier_LogsIdNotFound)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureError, "Id not found in map");
        Profiler().UnregisterMemoryToID(0x5EED0002, 16);
        CHECK_EQUAL(0u, unsigned(Profiler().GetMemoryForID(0x5EED0002)));
    }

    TEST_FIXTURE(LogRecordingFixture, ReportAllocatedMemory_LogsOneMemoryLeaksLine_WithTheLabelsThatHoldMemory)
    {
        void* held = malloc_internal(1000, 16, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "##vqe:");
        MemoryProfiler::ReportAllocatedMemory();
        free_alloc_internal(held, kMemDefault);

        CHECK_EQUAL(1u, unsigned(records.size()));
        if (records.empty())
            return;
        CHECK_EQUAL(int(LogType_Log), int(records[0].type));
        const std::string& text = records[0].text;
        CHECK_EQUAL(0u, unsigned(text.find("##vqe:{\"type\":\"MemoryLeaks\",\"version\":2,\"phase\":\"Immediate\",\"time\":")));
        CHECK(text.find("\"allocatedMemory\":") != std::string::npos);
        CHECK(text.find("{\"Default\":") != std::string::npos);
        // Ignored labels never show, whatever they hold.
        CHECK(text.find("\"TempAlloc\"") == std::string::npos);
        CHECK(text.find("\"MemoryProfiler\"") == std::string::npos);
        CHECK(text.find("\"Log\"") == std::string::npos);
    }

    TEST_FIXTURE(LogRecordingFixture, ReportAllocatedMemory_TotalIsTheSumOfTheListedLabels)
    {
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "##vqe:");
        MemoryProfiler::ReportAllocatedMemory();
        CHECK_EQUAL(1u, unsigned(records.size()));
        if (records.empty())
            return;
        const std::string& text = records[0].text;
        unsigned long long total = 0;
        sscanf(text.c_str() + text.find("\"allocatedMemory\":") + 18, "%llu", &total);
        unsigned long long sum = 0;
        for (size_t at = text.find("\":", text.find("[")); at != std::string::npos; at = text.find("\":", at + 1))
        {
            long long bytes = 0;
            sscanf(text.c_str() + at + 2, "%lld", &bytes);
            sum += static_cast<unsigned long long>(bytes);
        }
        CHECK(total > 0);
        CHECK_EQUAL(total, sum);
    }

    TEST(ReportAllocatedMemory_RestoresTheStackTraceSettingOfPlainLogMessages)
    {
        const StackTraceLogType kept = GetStackTraceLogType(LogType_Log);
        SetStackTraceLogType(LogType_Log, kStackTraceLogFull);
        ExpectFailureTriggeredByTest(Testing::kExpectFailureLog, "##vqe:");
        MemoryProfiler::ReportAllocatedMemory();
        CHECK_EQUAL(int(kStackTraceLogFull), int(GetStackTraceLogType(LogType_Log)));
        SetStackTraceLogType(LogType_Log, kept);
    }

    TEST(RunTimeCleanup_ReportsAllocatedMemoryOnce_AndTheProcessExitsCleanly)
    {
        const ChildProcessResult child = RunInChildProcess(&RunOneTestOfThisExecutable, nullptr);
        CHECK(child.exited);
        CHECK_EQUAL(0, child.exitCode);
        CHECK_EQUAL(1u, unsigned(CountOf(child.output, "##vqe:{\"type\":\"MemoryLeaks\"")));
        // After the run, not during it.
        CHECK(child.output.find("All OK") < child.output.find("##vqe:"));
    }
}
