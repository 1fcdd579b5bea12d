#include "PlatformDependent/Linux/WorkingDirectory.h"

#include "Runtime/Logging/LogTestSupport.h"
#include "Runtime/Testing/Testing.h"

#include <unistd.h>

#include <algorithm>

#include <string>

namespace
{
    // In a child: the test process keeps its own working folder.
    void ReadFrom(void* userData)
    {
        const std::string& folder = *static_cast<const std::string*>(userData);
        if (chdir(folder.c_str()) != 0)
        {
            ReportLine("chdir failed");
            return;
        }
        core::string read;
        const bool found = GetProcessWorkingDirectory(read);
        ReportLine("%d %s", int(found), std::string(read.c_str()) == folder ? "same" : read.c_str());
    }
}

UNIT_TEST_SUITE(WorkingDirectory)
{
    TEST(GetProcessWorkingDirectory_ReadsShortAndLongFoldersWhole)
    {
        ScopedTemporaryFolder folder;
        const size_t lengths[] = { 0, 1023, 1024, 3000 };
        for (size_t length : lengths)
        {
            std::string target = folder.Path();
            while (target.size() < length)
                target += "/" + std::string(std::min<size_t>(200, std::max<size_t>(1, length - target.size() - 1)), 'w');
            CHECK(WriteTextFile(target + "/.keep", ""));
            const ChildProcessResult result = RunInChildProcess(&ReadFrom, &target);
            CHECK_EQUAL(std::to_string(target.size()) + ": 1 same\n", std::to_string(target.size()) + ": " + ChildOutputOrFailure(result));
        }
    }
}
