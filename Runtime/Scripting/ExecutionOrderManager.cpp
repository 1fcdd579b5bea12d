#include "Runtime/Scripting/ExecutionOrderManager.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/RTTI.h"
#include "Runtime/Scripting/ManagedReference/IManagedObjectHost.h"
#include "Runtime/Scripting/ManagedReference/SerializableManagedRef.h"

namespace
{
    ExecutionOrderManager* gExecutionOrderManager = nullptr;
    MemLabelId gExecutionOrderManagerLabel;

    bool HasTypeIndex(const Ozmar::Type* type)
    {
        return type != nullptr && type->GetRuntimeTypeIndex() < kMaxRuntimeTypeCount;
    }

    // The script's order when the object hosts a managed reference.
    bool FindScriptExecutionOrder(const Object* object, int& order)
    {
        if (object == nullptr || !TypeHostsManagedObject(*object->GetType()))
            return false;
        const SerializableManagedRef* reference = IManagedObjectHost::GetManagedReference(object);
        if (reference == nullptr)
            return false;
        order = reference->GetExecutionOrder();
        return true;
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
        // Types registered after the table was built.
        const Entry grown = { 0, 0 };
        m_Entries.resize_initialized(index + 1, grown);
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

int ExecutionOrderManager::GetScriptExecutionOrder(int instanceID) const
{
    if (instanceID == 0)
        return 0;
    Object* object = PPtrToObjectWithLoading(instanceID);
    if (object == nullptr)
        return 0;
    int order = 0;
    if (FindScriptExecutionOrder(object, order))
        return order;
    return GetDefaultExecutionOrderFor(object->GetType());
}

int ExecutionOrderManager::GetScriptExecutionOrder(int instanceID, const Ozmar::Type* fallbackType) const
{
    int order = 0;
    if (instanceID != 0 && FindScriptExecutionOrder(PPtrToObjectWithLoading(instanceID), order))
        return order;
    return GetDefaultExecutionOrderFor(fallbackType);
}

bool ExecutionOrderManager::SortBehaviourByExecutionOrder(int instanceIDa, int instanceIDb) const
{
    return GetScriptExecutionOrder(instanceIDa) < GetScriptExecutionOrder(instanceIDb);
}

ExecutionOrderManager* GetExecutionOrderManagerPtr()
{
    return gExecutionOrderManager;
}

ExecutionOrderManager& GetExecutionOrderManager()
{
    return *gExecutionOrderManager;
}
