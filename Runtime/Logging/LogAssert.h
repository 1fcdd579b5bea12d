#pragma once
// The logging entry: every message the engine reports is one
// DebugStringToFileData record handed to DebugStringToFile.

#include <stdint.h>

// Level of a record; tables indexed by it have kLogTypeCount entries.
enum LogType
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

const char* LogTypeToString(LogType type);

enum StackTraceLogType
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

// Mode bits of a record; several may be set, the level is derived from them.
enum LogMessageFlags : uint32_t
{
    kNoLogMessageFlags = 0,
    kError = 0x1,
    kAssert = 0x2,
    kLog = 0x4,
    kFatal = 0x10, // the process stops once the record is written
    kLoadError = 0x40,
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
    kStacktraceIsPostprocessed = 0x400000,
};

inline LogMessageFlags operator|(LogMessageFlags a, LogMessageFlags b)
{
    return LogMessageFlags(uint32_t(a) | uint32_t(b));
}

struct CppLogEntry;
typedef void (*LogEntryCallback)(const CppLogEntry& entry);

// One log record, built by the caller (usually on its stack) and read-only for
// the logging core. The three trace texts are never null in records built by
// the engine's fronts.
struct DebugStringToFileData
{
    const char* message = "";
    const char* auxiliaryText = "";
    const char* cleanStacktrace = ""; // for log callbacks and clean handlers
    const char* stacktrace = ""; // written to the console after the message
    const char* file = "";
    int line = 0;
    int errorCode = -1;
    LogMessageFlags mode = kNoLogMessageFlags;
    int instanceID = 0;
    int identifier = 0;
    LogEntryCallback entryCallback = nullptr; // carried, never called here
    bool invokeLogCallbacks = true;
};

// The entry: decides the traces and dispatches the record. A record with
// kFatal stops the process after it has been written.
void DebugStringToFile(const DebugStringToFileData& data);

// The dispatch; called only by the entry.
void DebugStringToFilePostprocessedStacktrace(const DebugStringToFileData& data);

// Level of a record with the given mode.
LogType LogMessageFlagsToLogType(LogMessageFlags mode);

StackTraceLogType GetStackTraceLogType(LogType type);

inline const char* LogMessageText(const char* message) { return message; }

// The typed front: fills a record on the stack and calls the entry. The
// message is a literal or a text pointer (other text types add an overload of
// LogMessageText).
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
