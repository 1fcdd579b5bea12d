#include "Runtime/Scripting/ExecutionOrderManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/RTTI.h"

namespace
{
    ExecutionOrderManager* gExecutionOrderManager = nullptr;
    MemLabelId gExecutionOrderManagerLabel;

    bool HasTypeIndex(const Ozmar::Type* type)
    {
        return type != nullptr && type->GetRuntimeTypeIndex() < kMaxRuntimeTypeCount;
    }
}

ExecutionOrderManager::ExecutionOrderManager(const MemLabelId& label)
    : m_Entries(label)
{
    const Entry initial = { kNoCustomAwakeQueue, 0 };
    m_Entries.resize_initialized(Ozmar::Type::GetRuntimeTypes().count, initial);
}

void ExecutionOrderManager::InitializeClass()
{
    if (gExecutionOrderManager != nullptr)
        return;
    NewWithLabelConstructor<ExecutionOrderManager> memory(kMemBaseObject, alignof(ExecutionOrderManager), "Managers", "ExecutionOrderManager",
        __FILE__, __LINE__);
    gExecutionOrderManager = new (memory.GetMemory()) ExecutionOrderManager(memory.GetLabel());
    gExecutionOrderManagerLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

void ExecutionOrderManager::CleanupClass()
{
    delete_internal(gExecutionOrderManager, gExecutionOrderManagerLabel);
    gExecutionOrderManager = nullptr;
}

void ExecutionOrderManager::SetDefaultExecutionOrderFor(const Ozmar::Type* type, int customAwakeQueue, int order)
{
    if (!HasTypeIndex(type))
        return;
    const size_t index = type->GetRuntimeTypeIndex();
    if (index >= m_Entries.size())
    {
        const Entry initial = { kNoCustomAwakeQueue, 0 };
        m_Entries.resize_initialized(index + 1, initial);
    }
    m_Entries[index].customAwakeQueue = customAwakeQueue;
    m_Entries[index].defaultExecutionOrder = order;
}

const ExecutionOrderManager::Entry* ExecutionOrderManager::FindEntry(const Ozmar::Type* type) const
{
    if (!HasTypeIndex(type) || type->GetRuntimeTypeIndex() >= m_Entries.size())
        return nullptr;
    return &m_Entries[type->GetRuntimeTypeIndex()];
}

int ExecutionOrderManager::GetDefaultExecutionOrderFor(const Ozmar::Type* type) const
{
    const Entry* entry = FindEntry(type);
    return entry != nullptr ? entry->defaultExecutionOrder : 0;
}

int ExecutionOrderManager::GetCustomAwakeFromLoadQueueFor(const Ozmar::Type* type) const
{
    const Entry* entry = FindEntry(type);
    return entry != nullptr ? entry->customAwakeQueue : kNoCustomAwakeQueue;
}

int ExecutionOrderManager::GetScriptExecutionOrder(int, const Ozmar::Type* fallbackType) const
{
    return GetDefaultExecutionOrderFor(fallbackType);
}

ExecutionOrderManager* GetExecutionOrderManagerPtr()
{
    return gExecutionOrderManager;
}

ExecutionOrderManager& GetExecutionOrderManager()
{
    return *gExecutionOrderManager;
}
