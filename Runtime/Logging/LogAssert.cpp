#include "Runtime/Logging/LogAssert.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/String.h"
#include "Runtime/Diagnostics/Stacktrace.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Logging/LogInternal.h"
#include "Runtime/Profiler/Profiler.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <set>

namespace
{
    // The settings are written on the main thread (command line, player
    // settings, scripts) and read by every logging thread; relaxed atomics
    // keep those reads well defined without a lock.
    std::atomic<StackTraceLogType> gStackTraceLogType[kLogTypeCount] = {
        { kStackTraceLogScriptOnly }, { kStackTraceLogScriptOnly }, { kStackTraceLogScriptOnly },
        { kStackTraceLogNone }, { kStackTraceLogScriptOnly }, { kStackTraceLogScriptOnly },
    };
    const StackTraceLogType kNoOverride = StackTraceLogType(-1);
    std::atomic<StackTraceLogType> gStackTraceLogTypeOverride[kLogTypeCount] = {
        { kNoOverride }, { kNoOverride }, { kNoOverride }, { kNoOverride }, { kNoOverride }, { kNoOverride },
    };

    std::atomic<LogPreprocessor> gPreprocessor{ nullptr };

    // Created under kMemLog on the first registration; changed on the main
    // thread only, never while a handler runs.
    dynamic_array<CleanLogEntryHandler>* gCleanLogEntryHandlers = nullptr;

    profiling::Marker gProfilerLogString(16, "LogStringToConsole", 0); // category "Other"

    const char* const kLogTypeNames[kLogTypeCount] = { "Error", "Assert", "Warning", "Log", "Exception", "Debug" };

    // The calling thread's nesting depth of dispatches. A language
    // thread-local rather than an operating-system slot: it is constant
    // initialised, so records logged while the statics are still being
    // constructed are bounded too.
    struct AutoRecursionLock
    {
        AutoRecursionLock() { ++gRecursionLock; }
        ~AutoRecursionLock() { --gRecursionLock; }

        int Depth() const { return gRecursionLock; }

        static thread_local int gRecursionLock;
    };
    thread_local int AutoRecursionLock::gRecursionLock = 0;

    const int kMaxDispatchDepth = 2;

    bool IsValidLogType(LogType type)
    {
        return int(type) >= 0 && int(type) < kLogTypeCount;
    }

    // Text assembled from pieces: on the stack when short, otherwise in
    // temporary memory. Records logged while memory runs out stay printable.
    class ScratchText
    {
    public:
        ScratchText() : m_Text(m_Stack) { m_Stack[0] = '\0'; }
        ~ScratchText()
        {
            if (m_Text != m_Stack)
                free_alloc_internal(m_Text, kMemTempAlloc);
        }

        // Returns false (keeping the text as it was) when no memory is left.
        bool Assign(const char* first, const char* second)
        {
            const size_t firstLength = strlen(first);
            const size_t secondLength = second != nullptr ? strlen(second) : 0;
            const size_t needed = firstLength + (second != nullptr ? 1 + secondLength : 0) + 1;
            char* buffer = m_Stack;
            if (needed > sizeof(m_Stack))
            {
                buffer = static_cast<char*>(malloc_internal(needed, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
                if (buffer == nullptr)
                    return false;
            }
            memcpy(buffer, first, firstLength);
            size_t length = firstLength;
            if (second != nullptr)
            {
                buffer[length++] = '\n';
                memcpy(buffer + length, second, secondLength);
                length += secondLength;
            }
            buffer[length] = '\0';
            if (m_Text != m_Stack)
                free_alloc_internal(m_Text, kMemTempAlloc);
            m_Text = buffer;
            return true;
        }

        const char* c_str() const { return m_Text; }

        ScratchText(const ScratchText&) = delete;
        ScratchText& operator=(const ScratchText&) = delete;

    private:
        char m_Stack[2048];
        char* m_Text;
    };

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

    void WriteToConsole(const DebugStringToFileData& data, LogType level, const char* message, const char* file)
    {
        const ConsoleWriter writer = ChooseConsoleWriter(data.mode);
        const bool longForm = (data.mode & (kScriptingError | kScriptingWarning)) != 0
            || ((data.mode & kNoStacktrace) == 0 && GetStackTraceLogType(level) != kStackTraceLogNone);
        if (!longForm)
        {
            writer("%s\n", message);
            return;
        }

        ScratchText text;
        if (!text.Assign(message, data.stacktrace))
            text.Assign(message, nullptr);
        // Without a trace a one-line message keeps its location on its line.
        const bool inlineLocation = data.stacktrace == nullptr && strchr(text.c_str(), '\n') == nullptr;
        writer("%s %s(Filename: %s Line: %i)%s", text.c_str(), inlineLocation ? "" : "\n", file, data.line,
            inlineLocation ? "\n" : "\n\n");
    }

    // Repeating-message set: exists from run-time start-up to clean-up, and
    // may be reached from any logging thread, hence its lock.
    struct RepeatingLogMessage
    {
        core::string message;
        LogMessageFlags mode;
        int instanceID;

        bool operator<(const RepeatingLogMessage& other) const
        {
            if (instanceID != other.instanceID)
                return instanceID < other.instanceID;
            if (mode != other.mode)
                return mode < other.mode;
            return message < other.message;
        }
    };
    typedef std::set<RepeatingLogMessage, std::less<RepeatingLogMessage>, stl_allocator<RepeatingLogMessage, kMemLogId> > RepeatingLogMessageSet;

    Mutex gRepeatingLogMessagesLock;
    RepeatingLogMessageSet* s_RepeatingLogMessages = nullptr;

    void CreateRepeatingLogMessages(void*)
    {
        Mutex::AutoLock lock(gRepeatingLogMessagesLock);
        if (s_RepeatingLogMessages == nullptr)
            s_RepeatingLogMessages = new (kMemLog, 16, __FILE__, __LINE__) RepeatingLogMessageSet();
    }

    void DestroyRepeatingLogMessages(void*)
    {
        Mutex::AutoLock lock(gRepeatingLogMessagesLock);
        delete_internal(s_RepeatingLogMessages, kMemLog);
        s_RepeatingLogMessages = nullptr;
    }

    RegisterRuntimeInitializeAndCleanup s_RepeatingLogMessagesRegistration(CreateRepeatingLogMessages, DestroyRepeatingLogMessages);
}

const char* LogTypeToString(LogType type)
{
    return IsValidLogType(type) ? kLogTypeNames[int(type)] : "";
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
    return IsValidLogType(type) ? gStackTraceLogType[int(type)].load(std::memory_order_relaxed) : kStackTraceLogNone;
}

void SetStackTraceLogType(LogType type, StackTraceLogType value)
{
    if (!IsValidLogType(type))
        return;
    const StackTraceLogType pinned = gStackTraceLogTypeOverride[int(type)].load(std::memory_order_relaxed);
    gStackTraceLogType[int(type)].store(pinned != kNoOverride ? pinned : value, std::memory_order_relaxed);
}

void SetStackTraceLogType(StackTraceLogType value)
{
    for (int type = 0; type < kLogTypeCount; ++type)
        SetStackTraceLogType(LogType(type), value);
}

void SetStackTraceLogTypeOverride(LogType type, StackTraceLogType value)
{
    if (!IsValidLogType(type))
        return;
    gStackTraceLogTypeOverride[int(type)].store(value, std::memory_order_relaxed);
    if (value != kNoOverride)
        SetStackTraceLogType(type, value);
}

void SetStackTraceLogTypeOverride(StackTraceLogType value)
{
    for (int type = 0; type < kLogTypeCount; ++type)
        SetStackTraceLogTypeOverride(LogType(type), value);
}

void ApplyStackTraceLogTypeSwitches()
{
    static const char* const kStackTraceLogTypeNames[] = { "None", "ScriptOnly", "Full" };
    const core::string levelSwitch("stackTraceLogType", kMemTempAlloc);
    if (HasARGV(levelSwitch))
    {
        const core::string value = GetFirstValueForARGV(levelSwitch);
        for (int level = 0; level < 3; ++level)
        {
            if (strcmp(value.c_str(), kStackTraceLogTypeNames[level]) == 0)
            {
                SetStackTraceLogTypeOverride(StackTraceLogType(level));
                break;
            }
        }
    }

    const core::string typeSwitch("forceFullStacktrace", kMemTempAlloc);
    if (HasARGV(typeSwitch))
    {
        for (const core::string& value : GetValuesForARGV(typeSwitch))
        {
            for (int type = 0; type < kLogTypeCount; ++type)
            {
                if (strcmp(value.c_str(), kLogTypeNames[type]) == 0)
                {
                    SetStackTraceLogTypeOverride(LogType(type), kStackTraceLogFull);
                    break;
                }
            }
        }
    }
}

void RegisterLogPreprocessor(LogPreprocessor preprocessor)
{
    gPreprocessor.store(preprocessor, std::memory_order_relaxed);
}

void AddCleanLogEntryHandler(CleanLogEntryHandler handler)
{
    if (gCleanLogEntryHandlers == nullptr)
        gCleanLogEntryHandlers = new (kMemLog, 16, __FILE__, __LINE__) dynamic_array<CleanLogEntryHandler>(kMemLog);
    gCleanLogEntryHandlers->push_back(handler);
}

void RemoveCleanLogEntryHandler(CleanLogEntryHandler handler)
{
    if (gCleanLogEntryHandlers == nullptr)
        return;
    dynamic_array<CleanLogEntryHandler>& handlers = *gCleanLogEntryHandlers;
    size_t kept = 0;
    for (size_t i = 0; i < handlers.size(); ++i)
    {
        if (handlers[i] != handler)
            handlers[kept++] = handlers[i];
    }
    handlers.resize_uninitialized(kept);
}

void ReleaseCleanLogEntryHandlers()
{
    delete_internal(gCleanLogEntryHandlers, kMemLog);
    gCleanLogEntryHandlers = nullptr;
}

void CleanLogHandler(LogType type, const char* format, ...)
{
    if (gCleanLogEntryHandlers == nullptr)
        return;
    const dynamic_array<CleanLogEntryHandler>& handlers = *gCleanLogEntryHandlers;
    for (size_t i = 0; i < handlers.size(); ++i)
    {
        va_list arguments;
        va_start(arguments, format);
        handlers[i](type, format, arguments);
        va_end(arguments);
    }
}

LogMessageFlags LogTypeOptionsToLogMessageFlags(LogType type, LogOption options)
{
    LogMessageFlags mode;
    switch (type)
    {
        case LogType_Log: mode = kScriptingLog; break;
        case LogType_Warning: mode = kScriptingWarning; break;
        case LogType_Error: mode = kScriptingError; break;
        case LogType_Exception: mode = kScriptingException; break;
        default: mode = kScriptingAssertion; break;
    }
    if (options & kLogOptionNoStacktrace)
        mode |= kNoStacktrace;
    return mode;
}

void DebugStringToFile(const DebugStringToFileData& data)
{
    profiler_begin(&gProfilerLogString);
    const bool pushedRoot = push_allocation_root(kMemDefault, false);

    const LogType level = LogMessageFlagsToLogType(data.mode);
    DebugStringToFileData copy = data;
    copy.cleanStacktrace = "";
    copy.stacktrace = "";

    bool dispatched = false;
    if ((data.mode & kNoStacktrace) == 0)
    {
        const StackTraceLogType setting = GetStackTraceLogType(level);
        if (data.mode & kStacktraceIsPostprocessed)
        {
            if (setting != kStackTraceLogNone)
            {
                DebugStringToFilePostprocessedStacktrace(data);
                dispatched = true;
            }
        }
        else if (setting == kStackTraceLogScriptOnly)
        {
            if (LogPreprocessor preprocessor = gPreprocessor.load(std::memory_order_relaxed))
            {
                core::string stacktrace(kMemTempAlloc);
                core::string cleanStacktrace(kMemTempAlloc);
                core::string file(data.file != nullptr ? data.file : "", kMemTempAlloc);
                const core::string message(data.message != nullptr ? data.message : "", kMemTempAlloc);
                preprocessor(message, cleanStacktrace, stacktrace, file, &copy.line, &copy.errorCode, copy.mode, copy.instanceID);
                copy.file = file.c_str();
                copy.stacktrace = stacktrace.c_str();
                copy.cleanStacktrace = cleanStacktrace.c_str();
                DebugStringToFilePostprocessedStacktrace(copy);
                dispatched = true;
            }
        }
        else if (setting == kStackTraceLogFull)
        {
            const core::string stacktrace = GetStacktrace(0);
            copy.stacktrace = stacktrace.c_str();
            copy.cleanStacktrace = stacktrace.c_str();
            DebugStringToFilePostprocessedStacktrace(copy);
            dispatched = true;
        }
    }
    if (!dispatched)
        DebugStringToFilePostprocessedStacktrace(copy);

    if (pushedRoot)
        pop_allocation_root();
    profiler_end(&gProfilerLogString);
}

void DebugStringToFilePostprocessedStacktrace(const DebugStringToFileData& data)
{
    const LogType level = LogMessageFlagsToLogType(data.mode);
    AutoRecursionLock depth;
    // A record logged from inside the handling of a record logged from inside
    // the handling of another one is dropped: handlers that log cannot loop.
    if (depth.Depth() > kMaxDispatchDepth)
        return;

    const char* const message = data.message != nullptr ? data.message : "";
    const char* const file = data.file != nullptr ? data.file : "";

    // An empty array is not entered: that saves the lock of its pass.
    if (depth.Depth() == 1 && data.invokeLogCallbacks && GlobalCallbacks::Get().logCallback.AnyRegistered())
        INVOKE_GLOBAL_CALLBACK(logCallback, data, level, CurrentThread::IsMainThread());

    if (level == LogType_Assert)
    {
        ScratchText text;
        if (!text.Assign(message, data.cleanStacktrace))
            text.Assign(message, nullptr);
        CleanLogHandler(LogType_Assert, "Assertion failed: %s\n\n", text.c_str());
    }
    else
        CleanLogHandler(level, "%s\n\n", message);

    WriteToConsole(data, level, message, file);

    if (data.mode & kFatal)
    {
        // Written everywhere and flushed; a debugger stops here, otherwise
        // the crash handler (or the signal's default action) ends the process.
        fflush(nullptr);
        raise(SIGTRAP);
    }
}

void LogRepeatingStringWithFlags(const core::string& message, LogMessageFlags mode, int instanceID)
{
    {
        Mutex::AutoLock lock(gRepeatingLogMessagesLock);
        if (s_RepeatingLogMessages != nullptr)
        {
            RepeatingLogMessage entry = { core::string(message, kMemLog), mode, instanceID };
            if (!s_RepeatingLogMessages->insert(entry).second)
                return;
        }
    }
    DebugStringToFile(message.c_str(), "", 0, -1, mode, instanceID, 0, nullptr);
}

void ClearRepeatingLogMessageState()
{
    Mutex::AutoLock lock(gRepeatingLogMessagesLock);
    if (s_RepeatingLogMessages != nullptr)
        s_RepeatingLogMessages->clear();
}

void AssertFailedFormat(const char* file, int line, const char* format, ...)
{
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    DebugStringToFile(message, file, line, -1, kAssert);
}
