#include "Runtime/Network/ProfilerConnection.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <new>

namespace
{
    // Created and destroyed on the main thread during start-up and shutdown.
    ProfilerConnection* gProfilerConnection = nullptr;
}

void ProfilerConnection::Initialize()
{
    if (gProfilerConnection == nullptr)
        gProfilerConnection = new (kMemProfiler, alignof(ProfilerConnection), __FILE__, __LINE__) ProfilerConnection();
}

void ProfilerConnection::Cleanup()
{
    if (gProfilerConnection == nullptr)
        return;
    gProfilerConnection->~ProfilerConnection();
    free_alloc_internal(gProfilerConnection, kMemProfiler);
    gProfilerConnection = nullptr;
}

ProfilerConnection* ProfilerConnection::Get()
{
    return gProfilerConnection;
}
