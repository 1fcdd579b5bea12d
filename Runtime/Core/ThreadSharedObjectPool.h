#pragma once
// ThreadSharedObjectPool: reference-counted objects whose final release does
// not destroy them but puts them on the pool's lock-free free stack, from
// which the next Get takes them again. Objects may be got and released on any
// thread. T derives from ThreadSharedObject<T> and is constructed from the
// pool's label and the pool.

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Core/SharedObject.h"
#include "Runtime/Threads/AtomicNode.h"
#include "Runtime/Threads/AtomicStack.h"

#include <new>

template<typename T>
class ThreadSharedObjectPool;

// The final release of a pooled object hands it back to its pool.
template<typename T>
struct ThreadSharedObjectFactory
{
    static void Release(T* object) { object->m_Pool->Return(object); }
};

template<typename T>
class ThreadSharedObject : public SharedObject<T, true, ThreadSharedObjectFactory<T> >
{
public:
    ThreadSharedObject(const MemLabelId& label, ThreadSharedObjectPool<T>* pool)
        : SharedObject<T, true, ThreadSharedObjectFactory<T> >(label)
        , m_Pool(pool)
        , m_Node(new (label, alignof(AtomicNode), __FILE__, __LINE__) AtomicNode())
    {
        m_Node->SetNext(nullptr);
    }

    ~ThreadSharedObject() { free_alloc_internal(m_Node, this->GetMemoryLabel()); }

    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

private:
    friend class ThreadSharedObjectPool<T>;
    friend struct ThreadSharedObjectFactory<T>;

    ThreadSharedObjectPool<T>* m_Pool;
    AtomicNode* m_Node; // data[0] points back at the object while it waits on the free stack
};

template<typename T>
class ThreadSharedObjectPool
{
public:
    explicit ThreadSharedObjectPool(const MemLabelId& label)
        : m_Label(label)
        , m_FreeObjects(CreateAtomicStack())
    {
    }

    // Objects still handed out must not be released afterwards.
    ~ThreadSharedObjectPool()
    {
        Clear();
        DestroyAtomicStack(m_FreeObjects);
    }

    // A pooled object with a new reference, or a new object with count 1.
    T* Get()
    {
        if (AtomicNode* node = m_FreeObjects->Pop())
        {
            T* const object = static_cast<T*>(node->data[0]);
            object->AddRef();
            return object;
        }
        return new (m_Label, alignof(T), __FILE__, __LINE__) T(m_Label, this);
    }

    // Destroys the objects waiting on the free stack; handed-out objects are
    // not touched.
    void Clear()
    {
        while (AtomicNode* node = m_FreeObjects->Pop())
        {
            T* const object = static_cast<T*>(node->data[0]);
            object->~T();
            free_alloc_internal(object, m_Label);
        }
    }

    const MemLabelId& GetMemoryLabel() const { return m_Label; }

    ThreadSharedObjectPool(const ThreadSharedObjectPool&) = delete;
    ThreadSharedObjectPool& operator=(const ThreadSharedObjectPool&) = delete;

private:
    friend struct ThreadSharedObjectFactory<T>;

    void Return(T* object)
    {
        AtomicNode* const node = static_cast<ThreadSharedObject<T>*>(object)->m_Node;
        node->data[0] = object;
        m_FreeObjects->Push(node);
    }

    MemLabelId m_Label;
    AtomicStack* m_FreeObjects;
};
