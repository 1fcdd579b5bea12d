#include "External/plinth/PAL_Debug.h"
#include "External/plinth/PAL_Timer.h"

#include <ctype.h>
#include <fcntl.h>
#include <mutex>
#include <string.h>
#include <unistd.h>

namespace
{
    std::mutex s_DebuggerStateMutex;
    bool s_HasDebuggerState = false;
    bool s_DebuggerAttached = false;
    uint64_t s_DebuggerStateTicks = 0;

    bool ReadTracerFromProcStatus()
    {
        int fd = open("/proc/self/status", O_RDONLY);
        if (fd < 0)
            return false;

        char buffer[4096];
        ssize_t bytesRead = read(fd, buffer, sizeof(buffer) - 1);
        close(fd);
        if (bytesRead <= 0)
            return false;
        buffer[bytesRead] = '\0';

        static const char kTracerField[] = "TracerPid:";
        const char* field = strstr(buffer, kTracerField);
        if (field == NULL)
            return false;

        const char* end = buffer + bytesRead;
        const char* cursor = field + sizeof(kTracerField) - 1;
        while (cursor < end && isspace(static_cast<unsigned char>(*cursor)))
            ++cursor;
        return cursor < end && *cursor >= '1' && *cursor <= '9';
    }
}

extern "C" bool PAL_Debug_IsDebuggerAttached()
{
    std::lock_guard<std::mutex> lock(s_DebuggerStateMutex);

    const PAL_TimerRatio ratio = PAL_Timer_GetTicksToNanosecondsConversionRatio();
    const uint64_t now = PAL_Timer_GetHighPrecisionTimerTicks();
    if (s_HasDebuggerState)
    {
        const double secondsSince = static_cast<double>(now - s_DebuggerStateTicks) *
            (static_cast<double>(ratio.numerator) / static_cast<double>(ratio.denominator)) / 1e9;
        if (secondsSince < 1.0)
            return s_DebuggerAttached;
    }

    s_DebuggerAttached = ReadTracerFromProcStatus();
    s_DebuggerStateTicks = now;
    s_HasDebuggerState = true;
    return s_DebuggerAttached;
}
