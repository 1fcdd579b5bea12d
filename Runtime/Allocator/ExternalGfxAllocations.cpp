#include "Runtime/Allocator/ExternalGfxAllocations.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Core/Format/PrintfFormat.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Profiler/MemoryProfiler.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/RuntimeStatic.h"

#include <stdint.h>
#include <functional>
#include <map>
#include <utility>

namespace
{
    struct ExternalAllocationInfo
    {
        size_t size;
        uint64_t relatedIdentifier;
        const char* file;
        int line;
    };

    typedef stl_allocator<std::pair<void* const, ExternalAllocationInfo>, kMemMemoryProfilerId, 16> ExternalAllocationNodeAllocator;
    typedef std::map<void*, ExternalAllocationInfo, std::less<void*>, ExternalAllocationNodeAllocator> ExternalAllocationMap;

    // Guards the map and the total. Its clean-up runs after the register's.
    RuntimeStatic<Mutex> gExternalAllocationsMutex(kMemManager, "Profiler", "ExternalAllocationsMutex", -1000000);
    // Exists from the first registration until it becomes empty; its own
    // allocation root holds the map and its nodes.
    ExternalAllocationMap* gExternalAllocations = nullptr;

    // Caller holds the mutex.
    void CreateExternalAllocationMap()
    {
        NewWithLabelConstructor<ExternalAllocationMap> memory(kMemManager, 16, "Profiler", "External Allocation Tracking", __FILE__, __LINE__);
        // The node allocator takes the current root: the map's own.
        gExternalAllocations = new (memory.GetMemory()) ExternalAllocationMap(ExternalAllocationNodeAllocator());
        if (memory.HasPushedRoot())
            pop_allocation_root();
    }

    // Caller holds the mutex.
    void DestroyExternalAllocationMap()
    {
        delete_internal(gExternalAllocations, kMemManager);
        gExternalAllocations = nullptr;
    }

    // Caller holds the mutex.
    void ForgetExternalAllocation(ExternalAllocationMap::iterator entry)
    {
        const ExternalAllocationInfo info = entry->second;
        MemoryManager::m_RegisteredGfxDriverMemory.fetch_sub(info.size, std::memory_order_relaxed);
        gExternalAllocations->erase(entry);
        if (MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler)
            profiler->UnregisterMemoryToID(info.relatedIdentifier, info.size);
    }

    // What the back-ends have not given back by shutdown is forgotten, so
    // that the totals stay in step with the register.
    void CleanupExternalAllocations(void*)
    {
        Mutex::AutoLock lock(*gExternalAllocationsMutex);
        if (gExternalAllocations == nullptr)
            return;
        while (!gExternalAllocations->empty())
            ForgetExternalAllocation(gExternalAllocations->begin());
        DestroyExternalAllocationMap();
    }

    RegisterRuntimeInitializeAndCleanup gExternalAllocationsCleanup(nullptr, &CleanupExternalAllocations, -999999);
}

void register_external_gfx_allocation(void* pointer, size_t size, size_t relatedIdentifier, const char* file, int line)
{
    core::string duplicateMessage;
    {
        Mutex::AutoLock lock(*gExternalAllocationsMutex);
        if (gExternalAllocations == nullptr)
            CreateExternalAllocationMap();
        const ExternalAllocationMap::iterator found = gExternalAllocations->find(pointer);
        if (found != gExternalAllocations->end())
        {
            // The first entry stays and stays counted: its size is what the
            // deallocation will take back.
            const ExternalAllocationInfo& stored = found->second;
            duplicateMessage = Format("allocation 0x%p already registered @ %s:l%d size %zu; now calling from %s:l%d size %zu?", pointer,
                stored.file, stored.line, stored.size, file, line, size);
        }
        else
        {
            const uint64_t identifier = relatedIdentifier != 0 ? uint64_t(relatedIdentifier) : uint64_t(uintptr_t(pointer));
            gExternalAllocations->emplace(pointer, ExternalAllocationInfo{ size, identifier, file, line });
            MemoryManager::m_RegisteredGfxDriverMemory.fetch_add(size, std::memory_order_relaxed);
            if (MemoryProfiler* profiler = MemoryProfiler::s_MemoryProfiler)
                profiler->RegisterMemoryToID(identifier, size);
        }
    }
    // Logged outside the lock: log handlers may allocate and register.
    if (!duplicateMessage.empty())
        DebugStringToFile(duplicateMessage, __FILE__, __LINE__, -1, kError);
}

void register_external_gfx_deallocation(void* pointer, const char*, int)
{
    if (pointer == nullptr)
        return;
    Mutex::AutoLock lock(*gExternalAllocationsMutex);
    if (gExternalAllocations == nullptr)
        return;
    const ExternalAllocationMap::iterator found = gExternalAllocations->find(pointer);
    if (found == gExternalAllocations->end())
        return;
    ForgetExternalAllocation(found);
    if (gExternalAllocations->empty())
        DestroyExternalAllocationMap();
}
