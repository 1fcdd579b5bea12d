#include "Runtime/Utilities/RuntimeStatic.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <sched.h>
#include <string.h>

namespace
{
    template<size_t N>
    void CopyName(char (&destination)[N], const char* source)
    {
        if (source == nullptr)
            source = "";
        strncpy(destination, source, sizeof(destination) - 1);
        destination[sizeof(destination) - 1] = '\0';
    }
}

RuntimeStaticBase::RuntimeStaticBase(const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName,
    RegisterRuntimeInitializeAndCleanup::CallbackFunction* init, RegisterRuntimeInitializeAndCleanup::CallbackFunction* cleanup,
    int order)
    : m_Instance(nullptr)
    , m_MemLabel(label)
    , m_Alignment(alignment)
    , m_InitCleanup(init, cleanup, order, this)
    , m_WriteLock(0)
{
    Setup(areaName, objectName);
}

void RuntimeStaticBase::Setup(const char* areaName, const char* objectName)
{
    CopyName(m_AreaName, areaName);
    CopyName(m_ObjectName, objectName);
}

void RuntimeStaticBase::InitializeImpl(size_t size, ConstructFunction construct)
{
    int expected = 0;
    while (!m_WriteLock.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
    {
        expected = 0;
        sched_yield();
    }

    if (m_Instance.load(std::memory_order_acquire) != nullptr)
    {
        m_WriteLock.store(0, std::memory_order_release);
        return;
    }

    void* memory = malloc_internal(size, m_Alignment, m_MemLabel, kAllocateOptionNone, __FILE__, __LINE__);
    if (m_AreaName[0] != '\0')
        m_MemLabel.m_RootReference = assign_allocation_root(memory, size, m_MemLabel, m_AreaName, m_ObjectName);
    else
        m_MemLabel.m_RootReference = AllocationRootWithSalt::kNoRoot;

    // The constructor's own allocations are charged to the object's root.
    const bool pushedRoot = m_MemLabel.HasRootReference() && push_allocation_root(m_MemLabel, true);
    void* instance = construct(memory, m_MemLabel);
    m_Instance.exchange(instance, std::memory_order_acq_rel);

    m_WriteLock.store(0, std::memory_order_release);
    if (pushedRoot)
        pop_allocation_root();
}

void RuntimeStaticBase::ReleaseMemory(void* memory)
{
    free_alloc_internal(memory, m_MemLabel);
    m_Instance.store(nullptr, std::memory_order_release);
    // The identifier stays; a later access makes a fresh object and root.
    m_MemLabel.m_RootReference = AllocationRootWithSalt::kNoRoot;
}
