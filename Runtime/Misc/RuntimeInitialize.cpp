#include "Runtime/Misc/RuntimeInitialize.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Logging/LogConsole.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Scripting/ThreadAndSerializationSafeCheck.h"
#include "Runtime/Testing/NativeTestServices.h"
#include "Runtime/Threads/CurrentThread.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
    bool gRuntimeInitialized = false;

    void ShrinkMemoryProfiler()
    {
        if (MemoryProfiler::s_MemoryProfiler != nullptr)
            MemoryProfiler::s_MemoryProfiler->ShrinkMemoryUsage();
    }
}

bool IsRuntimeInitialized()
{
    return gRuntimeInitialized;
}

void RuntimeInitialize()
{
    if (gRuntimeInitialized)
        return;
    Thread::mainThreadId = CurrentThread::GetID();
    ThreadAndSerializationSafeCheck::InitFromMainThread();
    gRuntimeInitialized = true;

    MemoryManager::StaticInitialize();
    // Before the initialisers and the log, which make folders and rotate
    // files through it.
    FileSystem::Start();
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
}

void RuntimeCleanup()
{
    if (!gRuntimeInitialized)
        return;
    gRuntimeInitialized = false;

    CleanupNativeTestResources();
    RegisterRuntimeInitializeAndCleanup::ExecuteCleanup();
    // Cleared while the file system still exists: asking for it afterwards
    // would start a new one.
    if (FileSystemIsMounted())
        GetFileSystem().SetCurrentDirectory(core::string());
    FileSystem::Shutdown();
    PlayerLoopCleanup();

    MemoryManager& memoryManager = GetMemoryManager();
    memoryManager.FrameMaintenance(true);
    ShrinkMemoryProfiler();
    memoryManager.FrameMaintenance(true);
    MemoryProfiler::ReportAllocatedMemory();
    // Last of the logging, so that everything above still reaches the log.
    ReleaseLogHandlers();
    ShrinkMemoryProfiler();
    memoryManager.FrameMaintenance(true);
    MemoryManager::StaticDestroy();
}
