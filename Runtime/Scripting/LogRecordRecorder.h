#pragma once
// Test support: every record the logging entry passes to the log callbacks
// while the recorder lives, copied (main thread, one recorder at a time).

#include "Runtime/Logging/LogAssert.h"

#include <string>
#include <vector>

struct RecordedLogEntry
{
    std::string message;
    std::string exceptionClass;
    std::string strippedStackTrace;
    std::string stackTrace;
    std::string file;
    int line;
    int column;
    uint32_t mode;
    int instanceID;
    LogType type;
};

class ScopedLogRecordRecorder
{
public:
    ScopedLogRecordRecorder();
    ~ScopedLogRecordRecorder();

    const std::vector<RecordedLogEntry>& Records() const;
    // Records of the given log type.
    size_t CountOfType(LogType type) const;

    ScopedLogRecordRecorder(const ScopedLogRecordRecorder&) = delete;
    ScopedLogRecordRecorder& operator=(const ScopedLogRecordRecorder&) = delete;
};
