#include "Runtime/File/AsyncReadManagerThreaded.h"

#include "Runtime/File/File.h"

AsyncReadManagerThreaded::AsyncReadManagerThreaded(const MemLabelId& label)
    : m_Label(label)
    , m_Requests(label)
    , m_AsyncCache(label)
    , m_SyncCache(label)
{
}

AsyncReadManagerThreaded::~AsyncReadManagerThreaded()
{
    // Joining a thread that never started does nothing.
    m_Thread.SignalQuit();
    m_WakeUp.Signal();
    m_Thread.WaitForExit(false);
    ForceCloseAllFiles();
}

void AsyncReadManagerThreaded::Request(AsyncReadCommand* command)
{
    {
        Mutex::AutoLock lock(m_RequestLock);
        command->status = AsyncReadCommand::kReadInProgress;
        m_Requests.push_back(command);
    }
    m_WakeUp.Signal();
}

void AsyncReadManagerThreaded::SyncRequest(AsyncReadCommand* command)
{
    bool succeeded;
    {
        Mutex::AutoLock lock(m_SyncCacheLock);
        succeeded = command->skip == 0 && Execute(m_SyncCache, *command);
    }
    const AsyncReadCommand::Status status = succeeded ? AsyncReadCommand::kReadCompleted : AsyncReadCommand::kReadFailed;
    command->status = status;
    if (command->callback != nullptr)
        command->callback(*command, status);
}

bool AsyncReadManagerThreaded::Execute(AsyncReadFileCache& cache, const AsyncReadCommand& command)
{
    File* file = cache.Open(command.fileName);
    if (file == nullptr)
        return false;
    if (command.readCommandCount == 0)
        return file->Read(command.offset, command.buffer, size_t(command.size)) == command.size;

    for (uint32_t i = 0; i < command.readCommandCount; ++i)
    {
        const ReadCommand& range = command.readCommands[i];
        // Ranges come from game data: negative ones are failures, not huge reads.
        if (range.offset < 0 || range.size < 0)
            return false;
        if (file->Read(uint64_t(range.offset), range.buffer, size_t(range.size)) != size_t(range.size))
            return false;
    }
    return true;
}

bool AsyncReadManagerThreaded::PumpRequests(dynamic_array<AsyncReadCommand*>& normalQueue, dynamic_array<AsyncReadCommand*>& highPriorityQueue)
{
    {
        Mutex::AutoLock lock(m_RequestLock);
        for (AsyncReadCommand* command : m_Requests)
            (command->priority != 0 ? highPriorityQueue : normalQueue).push_back(command);
        m_Requests.resize_uninitialized(0);
    }
    dynamic_array<AsyncReadCommand*>& queue = !highPriorityQueue.empty() ? highPriorityQueue : normalQueue;
    if (queue.empty())
        return false;
    AsyncReadCommand* command = queue.front();
    queue.erase(queue.begin());

    bool succeeded;
    {
        Mutex::AutoLock lock(m_AsyncCacheLock);
        succeeded = command->skip == 0 && Execute(m_AsyncCache, *command);
    }
    // Outside the cache lock: a callback may close files or queue more reads.
    InvokeUserCallback(command, succeeded ? AsyncReadCommand::kReadCompleted : AsyncReadCommand::kReadFailed);
    return true;
}

void AsyncReadManagerThreaded::InvokeUserCallback(AsyncReadCommand* command, AsyncReadCommand::Status status)
{
    if (command->callback != nullptr)
        command->callback(*command, status);
    else
        command->status = status;
}

void AsyncReadManagerThreaded::LaunchThread()
{
    if (m_Thread.IsRunning())
        return;
    m_Thread.SetName("Loading.AsyncRead");
    m_Thread.Run(ThreadEntry, this);
}

void* AsyncReadManagerThreaded::ThreadEntry(void* self)
{
    static_cast<AsyncReadManagerThreaded*>(self)->ThreadLoop();
    return nullptr;
}

void AsyncReadManagerThreaded::ThreadLoop()
{
    dynamic_array<AsyncReadCommand*> normalQueue(m_Label);
    dynamic_array<AsyncReadCommand*> highPriorityQueue(m_Label);
    // Quitting still serves what was queued before it: no caller is left
    // waiting for a command that never completes.
    // The flag is read before draining, so a request made before the quit
    // was signalled is in the list that last drain sees.
    bool quit = false;
    while (!quit)
    {
        m_WakeUp.WaitForSignal();
        quit = m_Thread.IsQuitSignaled();
        while (PumpRequests(normalQueue, highPriorityQueue))
        {
        }
    }
}

void AsyncReadManagerThreaded::ForceCloseFile(const core::string& path)
{
    {
        Mutex::AutoLock lock(m_AsyncCacheLock);
        m_AsyncCache.Close(path);
    }
    Mutex::AutoLock lock(m_SyncCacheLock);
    m_SyncCache.Close(path);
}

void AsyncReadManagerThreaded::ForceCloseAllFiles()
{
    {
        Mutex::AutoLock lock(m_AsyncCacheLock);
        m_AsyncCache.CloseAll();
    }
    Mutex::AutoLock lock(m_SyncCacheLock);
    m_SyncCache.CloseAll();
}
