#pragma once
// ExecutionOrderManager: per native type, the custom awake queue that
// loaded objects of the type join (21: none, the queue follows from the
// type) and the default execution order of its behaviours. One table for
// the process, indexed by runtime type index; every type starts with queue
// 21 and order 0. Script execution orders come with the script components;
// until then every object answers its type's default order.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <stdint.h>

namespace Ozmar
{
    class Type;
}

class ExecutionOrderManager
{
public:
    static const int kNoCustomAwakeQueue = 21;

    struct Entry
    {
        int32_t customAwakeQueue;
        int32_t defaultExecutionOrder;
    };

    explicit ExecutionOrderManager(const MemLabelId& label);

    // Start-up (after the classes are registered) and clean-up.
    static void InitializeClass();
    static void CleanupClass();

    // Ignored for a type without a type index; grows the table when needed.
    void SetDefaultExecutionOrderFor(const Ozmar::Type* type, int customAwakeQueue, int order);
    int GetDefaultExecutionOrderFor(const Ozmar::Type* type) const;
    int GetCustomAwakeFromLoadQueueFor(const Ozmar::Type* type) const;
    // The fallback type's default order whenever the object has no script order.
    int GetScriptExecutionOrder(int instanceID, const Ozmar::Type* fallbackType) const;

private:
    const Entry* FindEntry(const Ozmar::Type* type) const;

    dynamic_array<Entry> m_Entries;
};

// Null before InitializeClass and after CleanupClass.
ExecutionOrderManager* GetExecutionOrderManagerPtr();
ExecutionOrderManager& GetExecutionOrderManager();
