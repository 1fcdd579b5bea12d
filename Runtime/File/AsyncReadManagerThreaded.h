#pragma once
// AsyncReadManagerThreaded: serves AsyncReadCommands on its own thread,
// "Loading.AsyncRead". Requests from any thread go to one list; the thread
// moves them into a high- and a normal-priority queue and serves one command
// per step, high priority first, each priority in request order. Files stay
// open in a cache between commands; synchronous reads, served on the calling
// thread, have a cache and a lock of their own so they never wait for the
// read thread's current command.

#include "Runtime/File/AsyncReadCommand.h"
#include "Runtime/File/AsyncReadFileCache.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

class AsyncReadManagerThreaded
{
public:
    explicit AsyncReadManagerThreaded(const MemLabelId& label);
    // Stops the thread when it runs (after it has served what was queued),
    // then closes every cached file.
    ~AsyncReadManagerThreaded();

    // Sets the status to in progress, queues the command and wakes the thread.
    void Request(AsyncReadCommand* command);
    // Reads the command on the calling thread: status 0 or 2, then the
    // callback when there is one.
    void SyncRequest(AsyncReadCommand* command);

    // One serving step: moves the new requests into the queues, then serves
    // the head of the high queue, else of the normal queue. False when both
    // are empty.
    bool PumpRequests(dynamic_array<AsyncReadCommand*>& normalQueue, dynamic_array<AsyncReadCommand*>& highPriorityQueue);
    // The callback with the status, or the status stored in the command.
    void InvokeUserCallback(AsyncReadCommand* command, AsyncReadCommand::Status status);

    void LaunchThread();

    void ForceCloseFile(const core::string& path);
    void ForceCloseAllFiles();

    AsyncReadManagerThreaded(const AsyncReadManagerThreaded&) = delete;
    AsyncReadManagerThreaded& operator=(const AsyncReadManagerThreaded&) = delete;

private:
    static void* ThreadEntry(void* self);
    void ThreadLoop();
    // Opens through the cache and reads every range; false on any failure.
    static bool Execute(AsyncReadFileCache& cache, const AsyncReadCommand& command);

    MemLabelId m_Label;

    Mutex m_RequestLock;
    dynamic_array<AsyncReadCommand*> m_Requests; // under m_RequestLock, in request order

    Thread m_Thread;
    Semaphore m_WakeUp; // one signal per request, one for quitting

    Mutex m_AsyncCacheLock;
    AsyncReadFileCache m_AsyncCache; // the read thread's files
    Mutex m_SyncCacheLock;
    AsyncReadFileCache m_SyncCache; // files of synchronous reads
};
