#include "Runtime/Testing/TestProtocol.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Utilities/DateTime.h"

#include <inttypes.h>
#include <unistd.h>
#include <chrono>

namespace Testing
{
    const char* const kPhaseImmediate = "Immediate";

    namespace
    {
        const char kProtocolPrefix[] = "##vqe:";
        const int kProtocolVersion = 2;

        // Opens the message object with its header members; the caller
        // appends the body and the closing brace.
        void AppendMessageHeader(core::string& line, const char* type, const char* phase)
        {
            line += kProtocolPrefix;
            line += FormatStringUnlimited("{\"type\":\"%s\",\"version\":%d,\"phase\":\"%s\",\"time\":%" PRIu64 ",\"processId\":%d",
                type, kProtocolVersion, phase, GetMillisecondsSinceEpochInUTC(), GetProcessId());
        }
    }

    uint64_t GetMillisecondsSinceEpochInUTC()
    {
        const int64_t microseconds = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch()).count();
        const DateTime now = DateTime::FromMicrosecondsSinceUnixEpoch(microseconds);
        return uint64_t(now.GetTicks() - DateTime::kUnixEpochTicks) / uint64_t(DateTime::kTicksPerMillisecond);
    }

    int GetProcessId()
    {
        return int(getpid());
    }

    core::string MemoryLeakString(size_t allocatedMemory, dynamic_array<std::pair<MemLabelIdentifier, size_t> >& labels)
    {
        // Temporary memory: the report runs at shutdown, when the regular
        // allocators may be on their way out.
        core::string line(kMemTempAlloc);
        AppendMessageHeader(line, "MemoryLeaks", kPhaseImmediate);
        line += FormatStringUnlimited(",\"allocatedMemory\":%zu,\"memoryLabels\":[", allocatedMemory);
        for (size_t i = 0; i < labels.size(); ++i)
        {
            // Label names are plain identifiers: nothing to escape.
            const char* name = MemoryManager::GetMemcatName(MemLabelId(labels[i].first, AllocationRootWithSalt::kNoRoot));
            line += FormatStringUnlimited("%s{\"%s\":%" PRId64 "}", i == 0 ? "" : ",", name, int64_t(labels[i].second));
        }
        line += "]}";
        return line;
    }
}
