#include "Runtime/Scripting/LogRecordRecorder.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

namespace
{
    std::vector<RecordedLogEntry>* gRecords = nullptr;

    void Record(const DebugStringToFileData& data, LogType type, bool)
    {
        if (gRecords == nullptr)
            return;
        RecordedLogEntry entry;
        entry.message = data.message;
        entry.exceptionClass = data.auxiliaryText;
        entry.strippedStackTrace = data.cleanStacktrace;
        entry.stackTrace = data.stacktrace;
        entry.file = data.file;
        entry.line = data.line;
        entry.column = data.errorCode;
        entry.mode = uint32_t(data.mode);
        entry.instanceID = data.instanceID;
        entry.type = type;
        gRecords->push_back(entry);
    }
}

ScopedLogRecordRecorder::ScopedLogRecordRecorder()
{
    gRecords = new std::vector<RecordedLogEntry>();
    GlobalCallbacks::Get().logCallback.Register(&Record);
}

ScopedLogRecordRecorder::~ScopedLogRecordRecorder()
{
    GlobalCallbacks::Get().logCallback.Unregister(&Record);
    delete gRecords;
    gRecords = nullptr;
}

const std::vector<RecordedLogEntry>& ScopedLogRecordRecorder::Records() const
{
    return *gRecords;
}

size_t ScopedLogRecordRecorder::CountOfType(LogType type) const
{
    size_t count = 0;
    for (const RecordedLogEntry& entry : *gRecords)
        count += entry.type == type ? 1 : 0;
    return count;
}
