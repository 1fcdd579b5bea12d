#pragma once
// core::SharedObjectPtr: holds one reference to a SharedObject (T may be
// const). core::CreateShared makes a new object with the pointer as its only
// reference; core::CopyShared a modifiable copy under the source's label.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/SharedObject.h"

#include <stddef.h>
#include <new>
#include <type_traits>
#include <utility>

namespace core
{
    template<typename T>
    class SharedObjectPtr
    {
    public:
        SharedObjectPtr() : m_Object(nullptr) {}
        SharedObjectPtr(std::nullptr_t) : m_Object(nullptr) {}
        // Adds a reference.
        explicit SharedObjectPtr(T* object) : m_Object(object)
        {
            if (m_Object != nullptr)
                m_Object->AddRef();
        }

        SharedObjectPtr(const SharedObjectPtr& other) : m_Object(other.m_Object)
        {
            if (m_Object != nullptr)
                m_Object->AddRef();
        }
        // Also from a pointer to T into a pointer to const T.
        template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
        SharedObjectPtr(const SharedObjectPtr<U>& other) : m_Object(other.Get())
        {
            if (m_Object != nullptr)
                m_Object->AddRef();
        }

        // Takes the reference over; the count does not change.
        SharedObjectPtr(SharedObjectPtr&& other) : m_Object(other.m_Object) { other.m_Object = nullptr; }
        template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
        SharedObjectPtr(SharedObjectPtr<U>&& other) : m_Object(other.Detach())
        {
        }

        ~SharedObjectPtr() { Clear(); }

        SharedObjectPtr& operator=(const SharedObjectPtr& other)
        {
            Assign(other.m_Object);
            return *this;
        }
        template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
        SharedObjectPtr& operator=(const SharedObjectPtr<U>& other)
        {
            Assign(other.Get());
            return *this;
        }

        // The former object loses its reference only after the new one is
        // held, so moving between pointers to one object never frees it.
        SharedObjectPtr& operator=(SharedObjectPtr&& other)
        {
            if (this != &other)
                Replace(other.Detach());
            return *this;
        }
        template<typename U, typename = typename std::enable_if<std::is_convertible<U*, T*>::value>::type>
        SharedObjectPtr& operator=(SharedObjectPtr<U>&& other)
        {
            Replace(other.Detach());
            return *this;
        }

        SharedObjectPtr& operator=(std::nullptr_t)
        {
            Clear();
            return *this;
        }

        // Releases the held object and holds nothing.
        void Clear() { Replace(nullptr); }

        // Releases the held object and holds object with a reference added.
        void Assign(T* object)
        {
            if (object != nullptr)
                object->AddRef();
            Replace(object);
        }

        // The raw pointer with one reference added, which the caller owns.
        T* GetPtrAndAddRef() const
        {
            if (m_Object != nullptr)
                m_Object->AddRef();
            return m_Object;
        }

        T* Get() const { return m_Object; }
        T* operator->() const { return m_Object; }
        T& operator*() const { return *m_Object; }
        explicit operator bool() const { return m_Object != nullptr; }

        // 0 when empty.
        int GetRefCount() const { return m_Object != nullptr ? m_Object->GetRefCount() : 0; }

    private:
        template<typename U>
        friend class SharedObjectPtr;
        template<typename U, typename... Args>
        friend SharedObjectPtr<U> CreateShared(const MemLabelId& label, Args&&... args);
        template<typename U>
        friend SharedObjectPtr<typename std::remove_const<U>::type> CopyShared(const SharedObjectPtr<U>& source);

        struct AdoptTag
        {
        };
        // Takes over a reference the caller already owns.
        SharedObjectPtr(T* object, AdoptTag) : m_Object(object) {}

        T* Detach()
        {
            T* const object = m_Object;
            m_Object = nullptr;
            return object;
        }

        // Holds object (whose reference is already counted), then releases
        // the previous one.
        void Replace(T* object)
        {
            T* const previous = m_Object;
            m_Object = object;
            if (previous != nullptr)
                previous->Release();
        }

        T* m_Object;
    };

    // A new T, constructed from the label and the arguments; the result holds
    // the only reference (count 1).
    template<typename T, typename... Args>
    SharedObjectPtr<T> CreateShared(const MemLabelId& label, Args&&... args)
    {
        typedef typename std::remove_const<T>::type Object;
        Object* const object = new (label, alignof(Object), __FILE__, __LINE__) Object(label, std::forward<Args>(args)...);
        return SharedObjectPtr<T>(object, typename SharedObjectPtr<T>::AdoptTag());
    }

    // A modifiable copy of the source object under the source object's label,
    // with the only reference; the source's count is unchanged.
    template<typename T>
    SharedObjectPtr<typename std::remove_const<T>::type> CopyShared(const SharedObjectPtr<T>& source)
    {
        typedef typename std::remove_const<T>::type Object;
        const MemLabelId label = source->GetMemoryLabel();
        const size_t alignment = alignof(Object) > 16 ? alignof(Object) : 16;
        Object* const object = new (label, alignment, __FILE__, __LINE__) Object(*source.Get());
        return SharedObjectPtr<Object>(object, typename SharedObjectPtr<Object>::AdoptTag());
    }
}
