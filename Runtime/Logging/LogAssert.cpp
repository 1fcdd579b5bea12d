#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Profiler/Profiler.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>

namespace
{
    // Indexed by LogType: plain log lines get no trace, everything else the
    // script trace.
    StackTraceLogType gStackTraceLogType[kLogTypeCount] = {
        kStackTraceLogScriptOnly, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
        kStackTraceLogNone, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
    };

    profiling::Marker gProfilerLogString(16, "LogStringToConsole", 0);

    const char* const kLogTypeNames[kLogTypeCount] = { "Error", "Assert", "Warning", "Log", "Exception", "Debug" };

    // Scratch texts below this size stay on the stack.
    const size_t kStackTextSize = 2000;

    typedef void (*ConsoleWriter)(const char* format, ...);

    ConsoleWriter ChooseConsoleWriter(LogMessageFlags mode)
    {
        if (mode & (kLog | kScriptingLog))
            return InternalLogConsole;
        if (mode & (kOtherWarning | kScriptingWarning))
            return InternalWarningConsole;
        if (mode & (kAssert | kScriptingAssertion))
            return InternalAssertConsole;
        return InternalErrorConsole;
    }

    void WriteToConsole(const DebugStringToFileData& data, LogType level, const char* text)
    {
        const ConsoleWriter writer = ChooseConsoleWriter(data.mode);
        const bool longForm = (data.mode & (kScriptingError | kScriptingWarning)) != 0
            || ((data.mode & kNoStacktrace) == 0 && GetStackTraceLogType(level) != kStackTraceLogNone);
        if (!longForm)
        {
            writer("%s\n", data.message);
            return;
        }
        // Without a trace a one-line message keeps its location on its own line.
        const bool inlineLocation = data.stacktrace == nullptr && strchr(text, '\n') == nullptr;
        writer("%s %s(Filename: %s Line: %i)%s", text, inlineLocation ? "" : "\n", data.file, data.line,
            inlineLocation ? "\n" : "\n\n");
    }
}

const char* LogTypeToString(LogType type)
{
    const int index = int(type);
    return index >= 0 && index < kLogTypeCount ? kLogTypeNames[index] : "";
}

LogType LogMessageFlagsToLogType(LogMessageFlags mode)
{
    if (mode & kScriptingException)
        return LogType_Exception;
    if (mode & (kError | kFatal | kLoadError | kScriptingError | kSourceError))
        return LogType_Error;
    if (mode & (kAssert | kScriptingAssertion))
        return LogType_Assert;
    if (mode & (kOtherWarning | kScriptingWarning | kSourceWarning))
        return LogType_Warning;
    return LogType_Log;
}

StackTraceLogType GetStackTraceLogType(LogType type)
{
    const int index = int(type);
    return index >= 0 && index < kLogTypeCount ? gStackTraceLogType[index] : kStackTraceLogNone;
}

void DebugStringToFile(const DebugStringToFileData& data)
{
    profiler_begin(&gProfilerLogString);

    const LogType level = LogMessageFlagsToLogType(data.mode);
    const bool keepCallerTraces = (data.mode & kNoStacktrace) == 0
        && (data.mode & kStacktraceIsPostprocessed) != 0
        && GetStackTraceLogType(level) != kStackTraceLogNone;
    if (keepCallerTraces)
    {
        DebugStringToFilePostprocessedStacktrace(data);
    }
    else
    {
        // No trace source exists yet: script traces need the scripting
        // runtime's preprocessor and full traces the native stack walker, so
        // every setting yields empty traces.
        DebugStringToFileData copy = data;
        copy.cleanStacktrace = "";
        copy.stacktrace = "";
        DebugStringToFilePostprocessedStacktrace(copy);
    }

    profiler_end(&gProfilerLogString);
}

void DebugStringToFilePostprocessedStacktrace(const DebugStringToFileData& data)
{
    const LogType level = LogMessageFlagsToLogType(data.mode);

    // Console text: the message, then the trace on the following lines.
    char stackText[kStackTextSize];
    char* heapText = nullptr;
    const char* text = data.message;
    if (data.stacktrace != nullptr)
    {
        const size_t messageLength = strlen(data.message);
        const size_t traceLength = strlen(data.stacktrace);
        const size_t needed = messageLength + 1 + traceLength + 1;
        char* buffer = stackText;
        if (needed > kStackTextSize)
            buffer = heapText = static_cast<char*>(malloc_internal(needed, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (buffer != nullptr)
        {
            memcpy(buffer, data.message, messageLength);
            buffer[messageLength] = '\n';
            memcpy(buffer + messageLength + 1, data.stacktrace, traceLength + 1);
            text = buffer;
        }
    }

    WriteToConsole(data, level, text);

    if (data.mode & kFatal)
    {
        // Everything has been written; a debugger stops here, otherwise the
        // trap ends the process.
        fflush(nullptr);
        raise(SIGTRAP);
    }

    if (heapText != nullptr)
        free_alloc_internal(heapText, kMemTempAlloc);
}
