#pragma once
// Allocation and construction of engine objects, and the per-class factory
// stored in each type record. Each object's memory is an allocation root of
// its own in area "Objects": its block is never charged to the caller's
// root, and what its constructor allocates is charged to the object.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/Object.h"

#include <new>

namespace BaseObjectInternal
{
    template<typename T>
    constexpr size_t ObjectAlignment()
    {
        return alignof(T) < 8 ? 8 : alignof(T);
    }

    // Constructed, not registered: no identifier, no map entry, no reset.
    template<typename T>
    Object* NewObject(MemLabelId label, ObjectCreationMode mode, const char* file = __FILE__, int line = __LINE__)
    {
        NewWithLabelConstructor<T> storage(label, ObjectAlignment<T>(), "Objects", nullptr, file, line);
        T* object = nullptr;
        if (storage.GetMemory() != nullptr)
            object = new (storage.GetMemory()) T(storage.GetLabel(), mode);
        if (storage.HasPushedRoot())
            pop_allocation_root();
        return object;
    }
}

template<typename T, bool isAbstract>
struct ProduceHelper
{
    static Object* Produce(MemLabelId label, ObjectCreationMode mode) { return BaseObjectInternal::NewObject<T>(label, mode); }
};

// Abstract classes produce nothing and allocate nothing.
template<typename T>
struct ProduceHelper<T, true>
{
    static Object* Produce(MemLabelId, ObjectCreationMode) { return nullptr; }
};
