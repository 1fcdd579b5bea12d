#pragma once
// Helpers for the allocator suites: an allocator without memory, one that
// counts its allocations, and a custom label bound to an allocator for the
// lifetime of a scope.

#include "Runtime/Allocator/BaseAllocator.h"
#include "Runtime/Allocator/MemoryManager.h"

#include <stdlib.h>
#include <string.h>

#include <map>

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

    // Forwards to the C heap and counts what it is asked for.
    class CountingAllocator : public BaseAllocator
    {
    public:
        CountingAllocator() : BaseAllocator("Counting test allocator", true) {}
        ~CountingAllocator() override
        {
            for (auto& entry : m_Sizes)
                free(entry.first);
        }

        void* Allocate(size_t size, size_t alignment) override
        {
            ++m_Allocations;
            const size_t align = alignment < 16 ? 16 : alignment;
            void* pointer = aligned_alloc(align, (size + align - 1) / align * align + align);
            m_Sizes[pointer] = size;
            return pointer;
        }
        void* Reallocate(void* pointer, size_t size, size_t alignment) override
        {
            void* grown = Allocate(size, alignment);
            if (pointer != nullptr)
            {
                const size_t old = m_Sizes[pointer];
                memcpy(grown, pointer, old < size ? old : size);
                Deallocate(pointer);
            }
            return grown;
        }
        void Deallocate(void* pointer) override
        {
            if (m_Sizes.erase(pointer) != 0)
                free(pointer);
        }
        bool Contains(const void* pointer) const override { return m_Sizes.count(const_cast<void*>(pointer)) != 0; }
        size_t GetPtrSize(const void* pointer) const override { return GetRequestedPtrSize(pointer); }
        ProfilerAllocationHeader* GetProfilerHeader(const void*) const override { return nullptr; }
        size_t GetRequestedPtrSize(const void* pointer) const override
        {
            auto found = m_Sizes.find(const_cast<void*>(pointer));
            return found != m_Sizes.end() ? found->second : 0;
        }

        int m_Allocations = 0;

    private:
        std::map<void*, size_t> m_Sizes;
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
