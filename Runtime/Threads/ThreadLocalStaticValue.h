#pragma once
// ThreadLocalStaticValue<T, Owner>: the per-thread value of one static object,
// for values read on hot paths. It is kept in a C++ thread_local, found at
// a fixed offset from the thread pointer without a call, where a
// ThreadSpecificValue asks the system for its slot on every read. As there, a
// thread that never wrote it reads zero, and after the run-time clean-up (or
// ResetAllThreads) every thread reads zero: each starts a new generation, and
// a value written in an earlier one no longer counts. Owner makes the
// thread_local one per static; declare at most one object per Owner.

#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <stdint.h>
#include <atomic>
#include <type_traits>

template<typename T, typename Owner>
class ThreadLocalStaticValue
{
    static_assert(std::is_pointer<T>::value || std::is_integral<T>::value || std::is_enum<T>::value,
        "a thread-local static value holds a pointer, an integer or an enumeration");

public:
    ThreadLocalStaticValue()
        : m_Generation(NewGeneration())
        , m_Registration(nullptr, &ThreadLocalStaticValue::ReinitializeTLS, -1000000, this)
    {
    }

    ~ThreadLocalStaticValue() { m_Registration.Unregister(); }

    operator T() const
    {
        const Slot& slot = tSlot;
        return slot.generation == m_Generation.load(std::memory_order_relaxed) ? slot.value : T();
    }

    // Stores the value for the calling thread only.
    ThreadLocalStaticValue& operator=(T value)
    {
        Slot& slot = tSlot;
        slot.value = value;
        slot.generation = m_Generation.load(std::memory_order_relaxed);
        return *this;
    }

    T operator->() const
    {
        static_assert(std::is_pointer<T>::value, "operator-> needs a pointer value");
        return static_cast<T>(*this);
    }

    // Every thread's value reads zero from now on.
    void ResetAllThreads() { m_Generation.store(NewGeneration(), std::memory_order_relaxed); }

    // The clean-up step.
    static void ReinitializeTLS(void* self) { static_cast<ThreadLocalStaticValue*>(self)->ResetAllThreads(); }

    ThreadLocalStaticValue(const ThreadLocalStaticValue&) = delete;
    ThreadLocalStaticValue& operator=(const ThreadLocalStaticValue&) = delete;

private:
    // Zero-initialised, so no thread pays for an initialiser; generation 0 is
    // never handed out.
    struct Slot
    {
        T value;
        uint64_t generation;
    };

    static uint64_t NewGeneration()
    {
        static std::atomic<uint64_t> last{ 0 };
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    static thread_local Slot tSlot;

    std::atomic<uint64_t> m_Generation;
    RegisterRuntimeInitializeAndCleanup m_Registration;
};

template<typename T, typename Owner>
thread_local typename ThreadLocalStaticValue<T, Owner>::Slot ThreadLocalStaticValue<T, Owner>::tSlot;
