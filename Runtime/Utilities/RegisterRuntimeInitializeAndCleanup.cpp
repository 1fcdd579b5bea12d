#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <algorithm>

RegisterRuntimeInitializeAndCleanup* RegisterRuntimeInitializeAndCleanup::s_LastRegistered = nullptr;

RegisterRuntimeInitializeAndCleanup::RegisterRuntimeInitializeAndCleanup(CallbackFunction* init, CallbackFunction* cleanup, int order, void* userData)
    : m_Order(0)
    , m_UserData(nullptr)
    , m_Init(nullptr)
    , m_Cleanup(nullptr)
    , m_Initialized(false)
    , m_Older(nullptr)
    , m_Newer(nullptr)
{
    Register(init, cleanup, order, userData);
}

RegisterRuntimeInitializeAndCleanup::~RegisterRuntimeInitializeAndCleanup()
{
    Unregister();
}

void RegisterRuntimeInitializeAndCleanup::Register(CallbackFunction* init, CallbackFunction* cleanup, int order, void* userData)
{
    // Linking a record twice would make the list a cycle.
    if (IsLinked())
        Unregister();

    m_Init = init;
    m_Cleanup = cleanup;
    m_Order = order;
    m_UserData = userData;
    m_Initialized = false;
    m_Newer = nullptr;
    m_Older = s_LastRegistered;
    if (s_LastRegistered != nullptr)
        s_LastRegistered->m_Newer = this;
    s_LastRegistered = this;
}

void RegisterRuntimeInitializeAndCleanup::Unregister()
{
    // Without this test a second call would make the head this record's
    // (cleared) older link and drop the whole list.
    if (!IsLinked())
        return;

    if (m_Newer != nullptr)
        m_Newer->m_Older = m_Older;
    else
        s_LastRegistered = m_Older;
    if (m_Older != nullptr)
        m_Older->m_Newer = m_Newer;
    m_Older = nullptr;
    m_Newer = nullptr;
}

RegisterRuntimeInitializeAndCleanup** RegisterRuntimeInitializeAndCleanup::CollectSorted(const MemLabelId& label, size_t& count)
{
    count = 0;
    for (RegisterRuntimeInitializeAndCleanup* record = s_LastRegistered; record != nullptr; record = record->m_Older)
        ++count;
    if (count == 0)
        return nullptr;

    RegisterRuntimeInitializeAndCleanup** records = static_cast<RegisterRuntimeInitializeAndCleanup**>(
        malloc_internal(count * sizeof(RegisterRuntimeInitializeAndCleanup*), alignof(RegisterRuntimeInitializeAndCleanup*),
            label, kAllocateOptionNone, __FILE__, __LINE__));
    size_t index = 0;
    for (RegisterRuntimeInitializeAndCleanup* record = s_LastRegistered; record != nullptr; record = record->m_Older)
        records[index++] = record;
    // No two records compare equal, so stability does not matter.
    std::sort(records, records + count, &RegisterRuntimeInitializeAndCleanup::Sort);
    return records;
}

bool RegisterRuntimeInitializeAndCleanup::Sort(const RegisterRuntimeInitializeAndCleanup* a, const RegisterRuntimeInitializeAndCleanup* b)
{
    if (a->m_Order != b->m_Order)
        return a->m_Order < b->m_Order;
    return a < b;
}

void RegisterRuntimeInitializeAndCleanup::ExecuteInitializations()
{
    size_t count = 0;
    RegisterRuntimeInitializeAndCleanup** records = CollectSorted(kMemTempAlloc, count);
    for (size_t i = 0; i < count; ++i)
    {
        RegisterRuntimeInitializeAndCleanup* record = records[i];
        if (record->m_Init != nullptr && !record->m_Initialized)
            record->m_Init(record->m_UserData);
        // Also without a set-up function, so that its tear-down runs.
        record->m_Initialized = true;
    }
    free_alloc_internal(records, kMemTempAlloc);
}

void RegisterRuntimeInitializeAndCleanup::ExecuteCleanup()
{
    // The memory manager's own label: the temporary allocators may already
    // be gone when shutdown runs this.
    size_t count = 0;
    RegisterRuntimeInitializeAndCleanup** records = CollectSorted(kMemManager, count);
    for (size_t i = count; i-- > 0;)
    {
        RegisterRuntimeInitializeAndCleanup* record = records[i];
        if (record->m_Cleanup != nullptr && record->m_Initialized)
            record->m_Cleanup(record->m_UserData);
        record->m_Initialized = false;
    }
    free_alloc_internal(records, kMemManager);
}
