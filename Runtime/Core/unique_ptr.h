#pragma once
// core::unique_ptr: sole ownership of one object together with the memory
// label it was allocated under, so that it is freed under that label. Made
// by core::make_unique.

#include "Runtime/Allocator/MemoryMacros.h"

#include <stddef.h>
#include <new>
#include <type_traits>
#include <utility>

namespace core
{
    template<typename T>
    class unique_ptr
    {
    public:
        unique_ptr() : m_Pointer(nullptr), m_Label(kMemDefaultId) {}
        unique_ptr(std::nullptr_t) : m_Pointer(nullptr), m_Label(kMemDefaultId) {}
        // Takes over object, allocated under label.
        unique_ptr(T* object, const MemLabelId& label) : m_Pointer(object), m_Label(label.identifier) {}

        unique_ptr(unique_ptr&& other) : m_Pointer(other.m_Pointer), m_Label(other.m_Label)
        {
            other.m_Pointer = nullptr;
            other.m_Label = kMemDefaultId;
        }

        // From a pointer to a derived class; U must have a virtual destructor
        // reachable from T for the object to be destroyed whole.
        template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
        unique_ptr(unique_ptr<U>&& other) : m_Pointer(other.release()), m_Label(other.m_LabelForConversion())
        {
        }

        ~unique_ptr() { reset(); }

        unique_ptr& operator=(unique_ptr&& other)
        {
            if (this != &other)
            {
                reset();
                m_Pointer = other.m_Pointer;
                m_Label = other.m_Label;
                other.m_Pointer = nullptr;
                other.m_Label = kMemDefaultId;
            }
            return *this;
        }

        unique_ptr& operator=(std::nullptr_t)
        {
            reset();
            return *this;
        }

        // Destroys the held object now and frees it under its label.
        void reset()
        {
            T* const object = m_Pointer;
            m_Pointer = nullptr;
            if (object != nullptr)
                delete_internal(object, MemLabelId(m_Label, AllocationRootWithSalt::kNoRoot));
        }

        // The label travels with its object.
        void swap(unique_ptr& other)
        {
            std::swap(m_Pointer, other.m_Pointer);
            std::swap(m_Label, other.m_Label);
        }

        T* get() const { return m_Pointer; }
        T& operator*() const { return *m_Pointer; }
        T* operator->() const { return m_Pointer; }
        explicit operator bool() const { return m_Pointer != nullptr; }

        MemLabelId get_memory_label() const { return MemLabelId(m_Label, AllocationRootWithSalt::kNoRoot); }

        unique_ptr(const unique_ptr&) = delete;
        unique_ptr& operator=(const unique_ptr&) = delete;

    private:
        template<typename U>
        friend class unique_ptr;

        T* release()
        {
            T* const object = m_Pointer;
            m_Pointer = nullptr;
            return object;
        }
        MemLabelIdentifier m_LabelForConversion()
        {
            const MemLabelIdentifier label = m_Label;
            m_Label = kMemDefaultId;
            return label;
        }

        T* m_Pointer;
        MemLabelIdentifier m_Label; // the root part is not kept
    };

    template<typename T>
    bool operator==(const unique_ptr<T>& pointer, std::nullptr_t)
    {
        return pointer.get() == nullptr;
    }

    template<typename T>
    bool operator!=(const unique_ptr<T>& pointer, std::nullptr_t)
    {
        return pointer.get() != nullptr;
    }

    // A T built from the arguments under label, at T's alignment.
    template<typename T, typename... Args>
    unique_ptr<T> make_unique(const MemLabelId& label, Args&&... args)
    {
        T* const object = new (label, alignof(T), __FILE__, __LINE__) T(std::forward<Args>(args)...);
        return unique_ptr<T>(object, label);
    }
}
