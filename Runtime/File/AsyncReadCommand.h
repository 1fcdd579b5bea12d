#pragma once
// AsyncReadCommand: one read for the asynchronous read manager, either a
// single range (buffer, size, offset) or a batch of ranges. The caller owns
// the command and its buffers until it completes. The status is written by
// the thread that serves the command, so other threads may poll it.

#include "Runtime/Core/Containers/String.h"

#include <stdint.h>
#include <atomic>

// One range of a batch: 24 bytes.
struct ReadCommand
{
    void* buffer;
    int64_t offset;
    int64_t size;
};

struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kReadCompleted = 0,   // every requested byte was read
        kReadInProgress = 1,  // queued or being served
        kReadFailed = 2,      // the file could not be opened or a read came short
        kReadNotIssued = 3,   // never requested
    };

    // Runs on the thread that served the command. With a callback the
    // manager leaves the status field to it.
    typedef void (*Callback)(AsyncReadCommand& command, Status status);

    AsyncReadCommand()
        : fileName(kMemString)
        , buffer(nullptr)
        , size(0)
        , offset(0)
        , status(kReadNotIssued)
        , readCommands(nullptr)
        , readCommandCount(0)
        , skip(0)
        , userData(nullptr)
        , callback(nullptr)
        , priority(0)
    {
    }

    core::string fileName;
    void* buffer;
    uint64_t size;
    uint64_t offset;
    std::atomic<Status> status;
    // When readCommandCount is not 0 the batch is read instead of the single range.
    ReadCommand* readCommands;
    uint32_t readCommandCount;
    // Non-zero: completes at once as failed without touching a file (used to
    // learn when everything queued before it has been served).
    int32_t skip;
    void* userData;
    Callback callback;
    // Non-zero: served before every normal-priority command.
    int32_t priority;

    AsyncReadCommand(const AsyncReadCommand&) = delete;
    AsyncReadCommand& operator=(const AsyncReadCommand&) = delete;
};
