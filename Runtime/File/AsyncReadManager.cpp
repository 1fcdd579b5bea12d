#include "Runtime/File/AsyncReadManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/AsyncReadCommand.h"
#include "Runtime/File/AsyncReadManagerThreaded.h"
#include "Runtime/Logging/LogAssert.h"

#include <atomic>

namespace
{
    std::atomic<AsyncReadManagerThreaded*> gAsyncReadManager(nullptr);

    void FailWithoutManager(AsyncReadCommand* command)
    {
        DebugStringToFile("Asynchronous read requested while no read manager runs.", __FILE__, __LINE__, -1, kError);
        command->status = AsyncReadCommand::kReadFailed;
        if (command->callback != nullptr)
            command->callback(*command, AsyncReadCommand::kReadFailed);
    }
}

void InitializeAsyncReadManager()
{
    if (gAsyncReadManager.load() != nullptr)
        return;
    AsyncReadManagerThreaded* manager = new (kMemFile, alignof(AsyncReadManagerThreaded), __FILE__, __LINE__) AsyncReadManagerThreaded(kMemFile);
    manager->LaunchThread();
    gAsyncReadManager.store(manager);
}

void CleanupAsyncReadManager()
{
    AsyncReadManagerThreaded* manager = gAsyncReadManager.exchange(nullptr);
    delete_internal(manager, kMemFile);
}

AsyncReadManagerThreaded* GetAsyncReadManager()
{
    return gAsyncReadManager.load();
}

void AsyncReadRequest(AsyncReadCommand* command)
{
    if (AsyncReadManagerThreaded* manager = gAsyncReadManager.load())
        manager->Request(command);
    else
        FailWithoutManager(command);
}

void SyncReadRequest(AsyncReadCommand* command)
{
    if (AsyncReadManagerThreaded* manager = gAsyncReadManager.load())
        manager->SyncRequest(command);
    else
        FailWithoutManager(command);
}

void AsyncReadForceCloseFile(const core::string& path)
{
    if (AsyncReadManagerThreaded* manager = gAsyncReadManager.load())
        manager->ForceCloseFile(path);
}

void AsyncReadForceCloseAllFiles()
{
    if (AsyncReadManagerThreaded* manager = gAsyncReadManager.load())
        manager->ForceCloseAllFiles();
}
