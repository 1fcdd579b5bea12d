#pragma once
// Helpers for the allocator suites: an allocator without memory and a
// custom label bound to an allocator for the lifetime of a scope.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

namespace AllocatorTestSupport
{
    // An allocator that never has memory.
    class NullAllocator : public BaseAllocator
    {
    public:
        NullAllocator() : BaseAllocator("Null test allocator", true) {}
        void* Allocate(size_t, size_t) override { return nullptr; }
        void* Reallocate(void*, size_t, size_t) override { return nullptr; }
        void Deallocate(void*) override {}
        bool Contains(const void*) const override { return false; }
        size_t GetPtrSize(const void*) const override { return 0; }
        ProfilerAllocationHeader* GetProfilerHeader(const void*) const override { return nullptr; }
        size_t GetRequestedPtrSize(const void*) const override { return 0; }
    };

    // A custom label for the lifetime of the scope.
    class CustomLabelScope
    {
    public:
        explicit CustomLabelScope(BaseAllocator& allocator) : m_Label(GetMemoryManager().AddCustomAllocator(&allocator)) {}
        ~CustomLabelScope() { GetMemoryManager().RemoveCustomAllocator(m_Label); }
        const MemLabelId& Label() const { return m_Label; }

    private:
        MemLabelId m_Label;
    };
}
