#pragma once
// RuntimeStatic<T>: a global singleton holder. The object lives in memory of
// the engine's memory manager under the static's own label, is constructed
// during the ordered set-up pass or on first access (whichever comes first)
// and is destroyed by the ordered tear-down pass, never by the language's
// static destructors.

#include "Runtime/Allocator/MemLabelId.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stddef.h>
#include <atomic>
#include <new>

namespace StaticInitializeInternal
{
    // Placement-constructs a T in the memory; null memory constructs nothing.
    template<typename T, bool kConstructWithLabel>
    void* ConstructType(void* memory, const MemLabelId& label)
    {
        if (memory == nullptr)
            return nullptr;
        if constexpr (kConstructWithLabel)
            return new (memory) T(label);
        else
        {
            (void)label;
            return new (memory) T();
        }
    }
}

class RuntimeStaticBase
{
public:
    typedef void* (*ConstructFunction)(void* memory, const MemLabelId& label);

    // Names are copied and cut to 31 characters; null is the empty name.
    void Setup(const char* areaName, const char* objectName);

    // Creates the object unless it exists; safe to race from several threads.
    void InitializeImpl(size_t size, ConstructFunction construct);

    RuntimeStaticBase(const RuntimeStaticBase&) = delete;
    RuntimeStaticBase& operator=(const RuntimeStaticBase&) = delete;

protected:
    static const size_t kMaxNameLength = 32; // terminator included

    RuntimeStaticBase(const MemLabelId& label, size_t alignment, const char* areaName, const char* objectName,
        RegisterRuntimeInitializeAndCleanup::CallbackFunction* init, RegisterRuntimeInitializeAndCleanup::CallbackFunction* cleanup,
        int order);

    // Frees the memory of a destroyed object and forgets its allocation root.
    void ReleaseMemory(void* memory);

    // Written only by an atomic exchange, after the object is fully built;
    // readers that find it set never lock.
    std::atomic<void*> m_Instance;
    MemLabelId m_MemLabel; // its root is the object's own while the object exists
    size_t m_Alignment;
    char m_AreaName[kMaxNameLength];
    char m_ObjectName[kMaxNameLength];
    RegisterRuntimeInitializeAndCleanup m_InitCleanup;
    // Serialises creators only. 0 free, 1 held; released by storing 0. A
    // private word until the engine's thread primitives exist.
    std::atomic<int> m_WriteLock;

private:
    friend struct RuntimeStaticTestAccess;
};

template<typename T, bool kConstructWithLabel = false>
class RuntimeStatic : public RuntimeStaticBase
{
public:
    // With constructAtStartup false the object is made on first access only.
    explicit RuntimeStatic(const MemLabelId& label, const char* areaName = nullptr, const char* objectName = nullptr,
        int order = 0, bool constructAtStartup = true)
        : RuntimeStaticBase(label, alignof(T), areaName, objectName, constructAtStartup ? &StaticInitialize : nullptr,
            &StaticDestroy, order)
    {
    }

    static void StaticInitialize(void* userData)
    {
        static_cast<RuntimeStatic*>(userData)->InitializeImpl(sizeof(T), &StaticInitializeInternal::ConstructType<T, kConstructWithLabel>);
    }

    static void StaticDestroy(void* userData)
    {
        RuntimeStatic* self = static_cast<RuntimeStatic*>(userData);
        T* object = static_cast<T*>(self->m_Instance.load(std::memory_order_acquire));
        if (object == nullptr)
            return;
        object->~T();
        self->ReleaseMemory(object);
    }

    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }

private:
    T& Get()
    {
        void* instance = m_Instance.load(std::memory_order_acquire);
        if (instance == nullptr)
        {
            InitializeImpl(sizeof(T), &StaticInitializeInternal::ConstructType<T, kConstructWithLabel>);
            instance = m_Instance.load(std::memory_order_acquire);
        }
        return *static_cast<T*>(instance);
    }
};
