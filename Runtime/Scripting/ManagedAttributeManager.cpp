#include "Runtime/Scripting/ManagedAttributeManager.h"

#include "Runtime/Allocator/MemoryMacros.h"

#include <new>

namespace
{
    ManagedAttributeManager* g_ManagedAttributeManager = nullptr;
    // The label bound to the manager's own allocation root.
    MemLabelId gManagerLabel;
}

void ManagedAttributeManager::InitializeClass()
{
    if (g_ManagedAttributeManager != nullptr)
        return;
    NewWithLabelConstructor<ManagedAttributeManager> memory(kMemManagedAttributeManager, alignof(ManagedAttributeManager), "Managers",
        "ManagedAttributeManager", __FILE__, __LINE__);
    g_ManagedAttributeManager = new (memory.GetMemory()) ManagedAttributeManager();
    gManagerLabel = memory.GetLabel();
    if (memory.HasPushedRoot())
        pop_allocation_root();
}

void ManagedAttributeManager::CleanupClass()
{
    if (g_ManagedAttributeManager == nullptr)
        return;
    ManagedAttributeManager* const manager = g_ManagedAttributeManager;
    g_ManagedAttributeManager = nullptr;
    delete_internal(manager, gManagerLabel);
}

ManagedAttributeManager* GetManagedAttributeManager()
{
    return g_ManagedAttributeManager;
}
