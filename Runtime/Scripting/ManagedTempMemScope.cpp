#include "Runtime/Scripting/ManagedTempMemScope.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Runtime/Allocator/TLSAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <new>

namespace
{
    const size_t kManagedTempMemSize = 16 * 1024;

    // Allocators not in use; any thread takes and returns them.
    Mutex gPoolLock;
    dynamic_array<StackAllocator*>& Pool()
    {
        static dynamic_array<StackAllocator*> pool(kMemManager);
        return pool;
    }

    StackAllocator* TakeAllocator()
    {
        {
            Mutex::AutoLock lock(gPoolLock);
            if (!Pool().empty())
            {
                StackAllocator* const allocator = Pool().back();
                Pool().resize_uninitialized(Pool().size() - 1);
                return allocator;
            }
        }
        void* const memory = malloc_internal(sizeof(StackAllocator), 64, kMemManager, kAllocateOptionNone, __FILE__, __LINE__);
        return new (memory) StackAllocator(kManagedTempMemSize, kMemTempOverflow, "ManagedTempMem");
    }

    void ReturnAllocator(StackAllocator* allocator)
    {
        allocator->FreeAllAllocations();
        Mutex::AutoLock lock(gPoolLock);
        Pool().push_back(allocator);
    }

    void DestroyPool(void*)
    {
        Mutex::AutoLock lock(gPoolLock);
        for (StackAllocator* allocator : Pool())
            delete_internal(allocator, kMemManager);
        Pool().clear_dealloc();
    }

    RegisterRuntimeInitializeAndCleanup s_PoolCallbacks(nullptr, &DestroyPool, 0);
}

ManagedTempMemScope::ManagedTempMemScope(bool)
    : m_Allocator(TakeAllocator())
    , m_Previous(TLSAllocator<StackAllocator>::m_UniqueThreadAllocator)
{
    TLSAllocator<StackAllocator>::m_UniqueThreadAllocator = m_Allocator;
}

ManagedTempMemScope::~ManagedTempMemScope()
{
    TLSAllocator<StackAllocator>::m_UniqueThreadAllocator = m_Previous;
    ReturnAllocator(m_Allocator);
}

int ManagedTempMemScope::GetPooledAllocatorCount()
{
    Mutex::AutoLock lock(gPoolLock);
    return int(Pool().size());
}
