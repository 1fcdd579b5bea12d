#include "PlatformDependent/LinuxStandalone/NativeTestsLeakGate.h"

#include "Runtime/Logging/LogTestSupport.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace
{
    const char kEmptyRunVariable[] = "OZMAR_NATIVE_TESTS_EMPTY_RUN";
    const char kReportKey[] = "\"allocatedMemory\":";

    void StartEmptyRun(void*)
    {
        setenv(kEmptyRunVariable, "1", 1);
        char program[] = "NativeTests";
        char runSwitch[] = "-runNativeTests";
        char prefixSwitch[] = "-nativeTestsSourcePrefix";
        char noSource[] = "/no test lives here/";
        char* const arguments[] = { program, runSwitch, prefixSwitch, noSource, nullptr };
        execv("/proc/self/exe", arguments);
        _exit(127);
    }

    bool ParseLastReport(const std::string& output, uint64_t& allocatedMemory)
    {
        const size_t found = output.rfind(kReportKey);
        if (found == std::string::npos)
            return false;
        const char* digits = output.c_str() + found + sizeof(kReportKey) - 1;
        char* end = nullptr;
        const unsigned long long value = strtoull(digits, &end, 10);
        if (end == digits)
            return false;
        allocatedMemory = uint64_t(value);
        return true;
    }
}

namespace NativeTestsLeakGate
{
    bool IsEmptyRun()
    {
        return getenv(kEmptyRunVariable) != nullptr;
    }

    bool MeasureEmptyRun(uint64_t& allocatedMemory)
    {
        const ChildProcessResult result = RunInChildProcess(&StartEmptyRun, nullptr);
        return result.exited && result.exitCode == 0 && ParseLastReport(result.output, allocatedMemory);
    }

    bool Check(uint64_t allocatedMemory)
    {
        uint64_t empty = 0;
        if (!MeasureEmptyRun(empty))
        {
            fprintf(stderr, "NativeTests: could not measure the memory of an empty run; the leak check fails.\n");
            return false;
        }
        if (allocatedMemory <= empty)
            return true;
        fprintf(stderr, "NativeTests: the run ended with %llu bytes of engine memory allocated, %llu more than a run of no test (%llu): a test leaked.\n",
            (unsigned long long)allocatedMemory, (unsigned long long)(allocatedMemory - empty), (unsigned long long)empty);
        return false;
    }
}
