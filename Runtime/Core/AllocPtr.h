#pragma once
// core::AllocPtr: a pointer that carries its own deleter. A plain, trivially
// copyable value without a releasing destructor: the owner releases it
// explicitly with Delete(). Also the factories OzmarNew and OzmarMalloc.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/AllocPtrInternal.h"
#include "Runtime/Core/AllocPtrPolicies.h"
#include "Runtime/Logging/LogAssert.h"

#include <stddef.h>
#include <stdint.h>
#include <new>
#include <type_traits>

namespace core
{
    template<typename T, typename Deleter = DefaultDeletePolicy<T> >
    class AllocPtr : private detail::DeleterValueStorage<Deleter>
    {
        typedef detail::DeleterValueStorage<Deleter> Storage;

    public:
        AllocPtr() : Storage(), m_Pointer(nullptr) {}
        explicit AllocPtr(T* pointer) : Storage(), m_Pointer(pointer) {}
        AllocPtr(T* pointer, const Deleter& deleter) : Storage(deleter), m_Pointer(pointer) {}
        // For label-carrying policies such as OzmarFreePolicy.
        template<typename D = Deleter, typename = typename std::enable_if<std::is_constructible<D, const MemLabelId&>::value>::type>
        AllocPtr(T* pointer, const MemLabelId& label) : Storage(Deleter(label)), m_Pointer(pointer) {}

        bool IsNull() const { return m_Pointer == nullptr; }
        T* Get() const { return m_Pointer; }

        // Runs the deleter on a held pointer, then holds nothing.
        void Delete()
        {
            if (m_Pointer == nullptr)
                return;
            Storage::GetDeleter()(m_Pointer);
            m_Pointer = nullptr;
        }

        Deleter& GetDeleter() { return Storage::GetDeleter(); }
        const Deleter& GetDeleter() const { return Storage::GetDeleter(); }

        template<typename U = T>
        U& operator*() const { return *m_Pointer; }
        T* operator->() const { return m_Pointer; }
        template<typename U = T>
        U& operator[](size_t index) const { return m_Pointer[index]; }

    private:
        T* m_Pointer;
    };

    static_assert(sizeof(AllocPtr<int>) == sizeof(int*), "a deleter without state takes no room");
}

// A T constructed under the label (alignment 16), released by destroying it
// and freeing it under the same label.
template<typename T>
core::AllocPtr<T, core::OzmarDeletePolicy<T> > OzmarNew(const MemLabelId& label)
{
    const size_t alignment = alignof(T) > 16 ? alignof(T) : 16;
    T* object = new (label, alignment, __FILE__, __LINE__) T();
    return core::AllocPtr<T, core::OzmarDeletePolicy<T> >(object, core::OzmarDeletePolicy<T>(label));
}

// count uninitialised elements (alignment 16), freed under the label. A
// count whose byte size overflows is reported and gives null.
template<typename T>
core::AllocPtr<T, core::OzmarFreePolicy<T> > OzmarMalloc(const MemLabelId& label, size_t count)
{
    if (count != 0 && count > SIZE_MAX / sizeof(T))
    {
        DebugStringToFile("OzmarMalloc: the requested element count overflows the size of a block.", __FILE__, __LINE__, -1, kError);
        return core::AllocPtr<T, core::OzmarFreePolicy<T> >(nullptr, label);
    }
    void* block = malloc_internal(count * sizeof(T), 16, label, kAllocateOptionNone, __FILE__, __LINE__);
    return core::AllocPtr<T, core::OzmarFreePolicy<T> >(static_cast<T*>(block), label);
}
