#pragma once
// SharedObject: the base of intrusively reference-counted objects (mesh
// data, archive readers, memory file data). T is the derived type itself; the
// count starts at 1 and the release that brings it to 0 hands the object to
// Factory, which by default destroys it and frees it under the label it was
// created with. ThreadSafe counts with atomic operations, so references may
// be taken and dropped on any thread; otherwise with plain arithmetic.

#include "Runtime/Allocator/MemoryMacros.h"

#include <stdint.h>
#include <atomic>
#include <type_traits>

namespace core
{
    namespace detail
    {
        template<bool ThreadSafe>
        struct SharedObjectCount;

        template<>
        struct SharedObjectCount<true>
        {
            explicit SharedObjectCount(int32_t value) : count(value) {}
            void Increment() { count.fetch_add(1, std::memory_order_seq_cst); }
            // The value the decrement produced.
            int32_t Decrement() { return count.fetch_sub(1, std::memory_order_seq_cst) - 1; }
            int32_t Load() const { return count.load(std::memory_order_seq_cst); }

            std::atomic<int32_t> count;
        };

        template<>
        struct SharedObjectCount<false>
        {
            explicit SharedObjectCount(int32_t value) : count(value) {}
            void Increment() { ++count; }
            int32_t Decrement() { return --count; }
            int32_t Load() const { return count; }

            int32_t count;
        };
    }
}

// Destroys the object and frees its memory from the start of the complete
// object, with the label copied out first.
template<typename T>
struct SharedObjectFactory
{
    static void Release(T* object)
    {
        const MemLabelId label = object->GetMemoryLabel();
        void* start = object;
        if constexpr (std::is_polymorphic<T>::value)
            start = dynamic_cast<void*>(object);
        object->~T();
        free_alloc_internal(start, label);
    }
};

template<typename T, bool ThreadSafe = true, typename Factory = SharedObjectFactory<T> >
class SharedObject
{
public:
    explicit SharedObject(const MemLabelId& label) : m_Label(label), m_RefCount(1) {}
    // A copy is a new object: its own count of 1, the source's label.
    SharedObject(const SharedObject& other) : m_Label(other.m_Label), m_RefCount(1) {}
    SharedObject& operator=(const SharedObject&) { return *this; }

    void AddRef() const { m_RefCount.Increment(); }
    void Release() const
    {
        if (m_RefCount.Decrement() == 0)
            Factory::Release(const_cast<T*>(static_cast<const T*>(this)));
    }

    int32_t GetRefCount() const { return m_RefCount.Load(); }
    const MemLabelId& GetMemoryLabel() const { return m_Label; }

protected:
    ~SharedObject() {}

private:
    MemLabelId m_Label;
    mutable core::detail::SharedObjectCount<ThreadSafe> m_RefCount;
};
