#pragma once
// ExecutionOrderManager: per native type, the custom awake queue that
// loaded objects of the type join (21: none, the queue follows from the
// type) and the default execution order of its behaviours. One table for
// the process, indexed by runtime type index; every type registered when the
// table is built starts with queue 21 and order 0. Script components and
// script objects answer their script's order instead. Main thread.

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
    // The script's order for an object hosting a managed reference, else its
    // native type's default; 0 for identifier 0 and objects that cannot be
    // found (loaded when stored and not in memory).
    int GetScriptExecutionOrder(int instanceID) const;
    // The fallback type's default order whenever the object has no script order.
    int GetScriptExecutionOrder(int instanceID, const Ozmar::Type* fallbackType) const;
    bool SortBehaviourByExecutionOrder(int instanceIDa, int instanceIDb) const;

private:
    const Entry* FindEntry(const Ozmar::Type* type) const;

    dynamic_array<Entry> m_Entries;
};

// Null before InitializeClass and after CleanupClass.
ExecutionOrderManager* GetExecutionOrderManagerPtr();
ExecutionOrderManager& GetExecutionOrderManager();
