#pragma once
// The logging entry: every message the engine reports is one
// DebugStringToFileData record handed to DebugStringToFile, which picks its
// stack traces and delivers it to the log callbacks, the clean log handlers and
// the console. Also the per-log-type stack trace settings and the assertion
// macros.

#include "Runtime/Core/Containers/StringFwd.h"

#include <stdarg.h>
#include <stdint.h>

// Level of a record; tables indexed by it have kLogTypeCount entries.
enum LogType : int32_t
{
    LogType_Error = 0,
    LogType_Assert = 1,
    LogType_Warning = 2,
    LogType_Log = 3,
    LogType_Exception = 4,
    // Plain console text (printf_console); never derived from mode flags.
    LogType_Debug = 5,
};
const int kLogTypeCount = 6;

// "Error", "Assert", "Warning", "Log", "Exception", "Debug"; "" for other values.
const char* LogTypeToString(LogType type);

// How much trace a log type gets. -1 stands for "no override" where an
// override is passed.
enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1, // what the log preprocessor extracts
    kStackTraceLogFull = 2, // the native stack of the logging thread
};

// Options of a script's log call.
enum LogOption : int32_t
{
    kLogOptionNone = 0,
    kLogOptionNoStacktrace = 1,
};

// Mode bits of a record; several may be set, the level is derived from them.
enum LogMessageFlags : uint32_t
{
    kNoLogMessageFlags = 0,
    kError = 0x1,
    kAssert = 0x2,
    kLog = 0x4,
    kFatal = 0x10, // the process stops once the record is written
    kLoadError = 0x40, // with kLog: printed at log level, counts as an error
    kOtherWarning = 0x80,
    kScriptingError = 0x100,
    kScriptingWarning = 0x200,
    kScriptingLog = 0x400,
    kSourceError = 0x800,
    kSourceWarning = 0x1000,
    kFromScript = 0x4000,
    kCriticalError = 0x8000,
    kScriptingException = 0x20000,
    kNoStacktrace = 0x40000,
    kScriptingAssertion = 0x200000,
    kStacktraceIsPostprocessed = 0x400000, // carries its final traces and location
};

inline LogMessageFlags operator|(LogMessageFlags a, LogMessageFlags b)
{
    return LogMessageFlags(uint32_t(a) | uint32_t(b));
}

inline LogMessageFlags& operator|=(LogMessageFlags& a, LogMessageFlags b)
{
    a = a | b;
    return a;
}

struct CppLogEntry;
typedef void (*LogEntryCallback)(const CppLogEntry& entry);

// One log record, built by the caller (usually on its stack) and read-only for
// the logging core. The three trace texts are never null in records built by
// the engine's fronts; the dispatch treats a null trace as absent.
struct DebugStringToFileData
{
    const char* message = "";
    const char* auxiliaryText = ""; // carried, never read here
    const char* cleanStacktrace = ""; // for log callbacks and clean handlers
    const char* stacktrace = ""; // written to the console after the message
    const char* file = "";
    int line = 0;
    int errorCode = -1;
    LogMessageFlags mode = kNoLogMessageFlags;
    int instanceID = 0;
    int identifier = 0; // carried unchanged
    LogEntryCallback entryCallback = nullptr; // carried, never called here
    bool invokeLogCallbacks = true;
};

// The entry: decides the traces and dispatches the record. A record with
// kFatal stops the process after it has been written everywhere.
void DebugStringToFile(const DebugStringToFileData& data);

// The dispatch; called only by the entry. Nests at most two records deep per
// thread: deeper records are dropped, and only the outermost one reaches the
// log callbacks.
void DebugStringToFilePostprocessedStacktrace(const DebugStringToFileData& data);

// Level of a record with the given mode.
LogType LogMessageFlagsToLogType(LogMessageFlags mode);

StackTraceLogType GetStackTraceLogType(LogType type);
// Stores the value, or the type's override when one is set.
void SetStackTraceLogType(LogType type, StackTraceLogType value);
void SetStackTraceLogType(StackTraceLogType value);
// -1 removes the override and leaves the setting as it is; any other value
// pins the setting to it.
void SetStackTraceLogTypeOverride(LogType type, StackTraceLogType value);
void SetStackTraceLogTypeOverride(StackTraceLogType value);

// Pins levels from the command line as overrides, so that the player settings
// and scripts cannot change them: "-stackTraceLogType None|ScriptOnly|Full"
// for every type, "-forceFullStacktrace <type names>" Full for those types.
// Values match in exact case; others are ignored. Called by SetupArgv.
void ApplyStackTraceLogTypeSwitches();

// Rewrites traces and location of ScriptOnly records (the scripting runtime's
// managed-stack extractor). Arguments: message, clean trace, trace, file, line,
// error code, mode, instance identifier.
typedef void (*LogPreprocessor)(const core::string& message, core::string& cleanStacktrace, core::string& stacktrace,
    core::string& file, int* line, int* errorCode, LogMessageFlags mode, int instanceID);
// Null removes it.
void RegisterLogPreprocessor(LogPreprocessor preprocessor);

// Receives every dispatched record as a format and its arguments (message and
// two newlines, assertions as "Assertion failed: %s\n\n"). The result is
// ignored. A handler must not add or remove handlers while it is called.
typedef bool (*CleanLogEntryHandler)(LogType type, const char* format, va_list arguments);
void AddCleanLogEntryHandler(CleanLogEntryHandler handler); // duplicates are kept
void RemoveCleanLogEntryHandler(CleanLogEntryHandler handler); // every equal entry
// Calls every clean handler in registration order.
void CleanLogHandler(LogType type, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Mode of a script's log call, before the binding adds kFromScript.
LogMessageFlags LogTypeOptionsToLogMessageFlags(LogType type, LogOption options);

// Logs the message once per distinct (message, mode, instance identifier)
// between run-time start-up and clean-up; outside that span every time.
void LogRepeatingStringWithFlags(const core::string& message, LogMessageFlags mode, int instanceID);
void ClearRepeatingLogMessageState();

inline const char* LogMessageText(const char* message)
{
    return message;
}

template<typename TStorage>
const char* LogMessageText(const core::basic_string<char, TStorage>& message)
{
    return message.c_str();
}

// The typed front: fills a record on the stack and calls the entry. The
// message is a literal, a text pointer or an engine string.
template<typename T>
void DebugStringToFile(const T& message, const char* file, int line, int errorCode, LogMessageFlags mode,
    int instanceID = 0, int identifier = 0, LogEntryCallback entryCallback = nullptr)
{
    DebugStringToFileData data;
    data.message = LogMessageText(message);
    data.file = file;
    data.line = line;
    data.errorCode = errorCode;
    data.mode = mode;
    data.instanceID = instanceID;
    data.identifier = identifier;
    data.entryCallback = entryCallback;
    DebugStringToFile(data);
}

// Assertions. This player is built with both switches off: Assert and
// DebugAssert then evaluate neither the expression nor the message arguments,
// while VERIFY still evaluates its expression for its side effects.
#ifndef ENABLE_ASSERTIONS
#define ENABLE_ASSERTIONS 0
#endif
#ifndef ENABLE_DEBUG_ASSERTIONS
#define ENABLE_DEBUG_ASSERTIONS 0
#endif

// Formats the message of a failed assertion and logs it as an assert record.
void AssertFailedFormat(const char* file, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The disabled forms keep the expression inside an unevaluated sizeof, so it
// still has to compile and its variables count as used.
#define LOG_ASSERT_IGNORE(x) \
    do \
    { \
        (void)sizeof(!(x)); \
    } while (0)

#define LOG_ASSERT_CHECK(x, ...) \
    do \
    { \
        if (!(x)) \
            AssertFailedFormat(__FILE__, __LINE__, __VA_ARGS__); \
    } while (0)

#if ENABLE_ASSERTIONS
#define Assert(x) LOG_ASSERT_CHECK(x, "Assertion failed on expression: '%s'", #x)
#define AssertMsg(x, ...) LOG_ASSERT_CHECK(x, __VA_ARGS__)
#define VERIFY(x) Assert(x)
#else
#define Assert(x) LOG_ASSERT_IGNORE(x)
#define AssertMsg(x, ...) LOG_ASSERT_IGNORE(x)
#define VERIFY(x) \
    do \
    { \
        (void)(x); \
    } while (0)
#endif

#if ENABLE_DEBUG_ASSERTIONS
#define DebugAssert(x) LOG_ASSERT_CHECK(x, "Assertion failed on expression: '%s'", #x)
#define DebugAssertMsg(x, ...) LOG_ASSERT_CHECK(x, __VA_ARGS__)
#else
#define DebugAssert(x) LOG_ASSERT_IGNORE(x)
#define DebugAssertMsg(x, ...) LOG_ASSERT_IGNORE(x)
#endif
