#pragma once
// Weak pointers that notice when their target dies (audio clips and their
// channels). The target owns one record, WeakPtr<T>::SharedData, which holds
// the raw pointer; every WeakPtr holds one further reference to the record.
// The target clears the pointer when it dies and drops its reference; the
// last reference destroys the record. Counts change atomically, so weak
// pointers may be copied and dropped on any thread.

#include "Runtime/Allocator/MemoryMacros.h"

#include <stdint.h>
#include <atomic>
#include <new>

class WeakPtrSharedData
{
public:
    // Count 1: the target's reference.
    explicit WeakPtrSharedData(const MemLabelId& label);
    virtual ~WeakPtrSharedData();

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // The last reference destroys the record and frees it under its label.
    void Release();

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }
    const MemLabelId& GetMemoryLabel() const { return m_Label; }

    // Live records of every kind, for leak reports.
    static int32_t GetLiveCount();

    WeakPtrSharedData(const WeakPtrSharedData&) = delete;
    WeakPtrSharedData& operator=(const WeakPtrSharedData&) = delete;

private:
    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
};

template<typename T>
class WeakPtr
{
public:
    class SharedData : public WeakPtrSharedData
    {
    public:
        SharedData(const MemLabelId& label, T* target) : WeakPtrSharedData(label), m_Target(target) { s_LiveCount.fetch_add(1); }
        ~SharedData() override { s_LiveCount.fetch_sub(1); }

        // Null once the target has died.
        T* GetRawPtr() const { return m_Target.load(std::memory_order_acquire); }
        // Called by the dying target before it drops its reference.
        void ClearTarget() { m_Target.store(nullptr, std::memory_order_release); }

        // Live records of this T.
        static int32_t GetLiveCount() { return s_LiveCount.load(); }

    private:
        std::atomic<T*> m_Target;
        static std::atomic<int32_t> s_LiveCount;
    };

    // The record a target creates for itself; the target owns its reference.
    static SharedData* CreateSharedData(T* target, const MemLabelId& label)
    {
        return new (label, alignof(SharedData), __FILE__, __LINE__) SharedData(label, target);
    }

    WeakPtr() : m_Data(nullptr) {}
    explicit WeakPtr(SharedData* data) : m_Data(data)
    {
        if (m_Data != nullptr)
            m_Data->AddRef();
    }
    WeakPtr(const WeakPtr& other) : WeakPtr(other.m_Data) {}
    ~WeakPtr()
    {
        if (m_Data != nullptr)
            m_Data->Release();
    }

    // The new record is referenced before the old one is dropped.
    WeakPtr& operator=(const WeakPtr& other)
    {
        SharedData* const previous = m_Data;
        m_Data = other.m_Data;
        if (m_Data != nullptr)
            m_Data->AddRef();
        if (previous != nullptr)
            previous->Release();
        return *this;
    }

    // The target, or null when it has died or nothing is referred to.
    T* Get() const { return m_Data != nullptr ? m_Data->GetRawPtr() : nullptr; }
    SharedData* GetSharedData() const { return m_Data; }

private:
    SharedData* m_Data;
};

template<typename T>
std::atomic<int32_t> WeakPtr<T>::SharedData::s_LiveCount(0);
