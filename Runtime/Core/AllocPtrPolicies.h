#pragma once
// Delete policies of core::AllocPtr: what releasing its pointer does. Policies
// without state take no room beside the pointer.

#include "Runtime/Allocator/MemoryMacros.h"

namespace core
{
    // Plain delete.
    template<typename T>
    struct DefaultDeletePolicy
    {
        void operator()(T* pointer) const { delete pointer; }
    };

    // Frees the block under its label without running a destructor.
    template<typename T>
    struct OzmarFreePolicy
    {
        OzmarFreePolicy() : label(kMemDefault) {}
        explicit OzmarFreePolicy(const MemLabelId& memLabel) : label(memLabel) {}

        void operator()(T* pointer) const { free_alloc_internal(const_cast<void*>(static_cast<const void*>(pointer)), label); }

        MemLabelId label;
    };

    // Destroys the object and frees it under its label.
    template<typename T>
    struct OzmarDeletePolicy
    {
        OzmarDeletePolicy() : label(kMemDefault) {}
        explicit OzmarDeletePolicy(const MemLabelId& memLabel) : label(memLabel) {}

        void operator()(T* pointer) const { delete_internal(pointer, label); }

        MemLabelId label;
    };

    // Destroys and frees under kMemTest.
    template<typename T>
    struct OzmarDeleteMemTestPolicy
    {
        void operator()(T* pointer) const { delete_internal(pointer, kMemTest); }
    };

    // Frees under kMemTempAlloc.
    template<typename T>
    struct OzmarFreeMemTempPolicy
    {
        void operator()(T* pointer) const { free_alloc_internal(const_cast<void*>(static_cast<const void*>(pointer)), kMemTempAlloc); }
    };
}
