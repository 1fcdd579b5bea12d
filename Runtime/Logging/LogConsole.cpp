#include "Runtime/Logging/LogConsole.h"

#include <stdio.h>

namespace
{
    // Bound to standard output on the first write.
    FILE* gConsoleFile = nullptr;
}

void printf_consolev_to_console_file_or_stdout(const char* format, va_list arguments)
{
    if (gConsoleFile == nullptr)
        gConsoleFile = stdout;
    if (gConsoleFile == nullptr)
        return;
    vfprintf(gConsoleFile, format, arguments);
    // Flushed after every write so that a crash loses nothing written.
    fflush(gConsoleFile);
}

void printf_consolev(LogType level, const char* format, va_list arguments)
{
    (void)level;
    va_list copy;
    va_copy(copy, arguments);
    printf_consolev_to_console_file_or_stdout(format, copy);
    va_end(copy);
}

#define DEFINE_CONSOLE_WRITER(function, level) \
    void function(const char* format, ...) \
    { \
        va_list arguments; \
        va_start(arguments, format); \
        printf_consolev(level, format, arguments); \
        va_end(arguments); \
    }

DEFINE_CONSOLE_WRITER(printf_console, LogType_Debug)
DEFINE_CONSOLE_WRITER(InternalErrorConsole, LogType_Error)
DEFINE_CONSOLE_WRITER(InternalAssertConsole, LogType_Assert)
DEFINE_CONSOLE_WRITER(InternalWarningConsole, LogType_Warning)
DEFINE_CONSOLE_WRITER(InternalLogConsole, LogType_Log)

#undef DEFINE_CONSOLE_WRITER
