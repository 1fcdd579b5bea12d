#pragma once
// ThreadSpecificValue<T>: a value of at most pointer size that differs per
// thread, kept in one operating-system thread-local slot. A thread that never
// wrote it reads zero. The run-time clean-up replaces the slot with a fresh
// one, so every thread's value reads zero afterwards. Reads and writes take
// no lock.

#include "External/plinth/PAL_TLS.h"
#include "Runtime/Utilities/RegisterRuntimeInitializeAndCleanup.h"

#include <pthread.h>
#include <stdint.h>
#include <type_traits>

template<typename T>
class ThreadSpecificValue
{
    static_assert(sizeof(T) <= sizeof(void*), "a thread-specific value holds at most a pointer");
    static_assert(std::is_pointer<T>::value || std::is_integral<T>::value || std::is_enum<T>::value,
        "a thread-specific value holds a pointer, an integer or an enumeration");

public:
    ThreadSpecificValue()
        : m_Key(PAL_TLS_Alloc())
        , m_Registration(nullptr, &ThreadSpecificValue::ReinitializeTLS, -1000000, this)
    {
    }

    ~ThreadSpecificValue()
    {
        m_Registration.Unregister();
        if (m_Key != -1)
            PAL_TLS_Free(m_Key);
        m_Key = -1;
    }

    operator T() const
    {
        if (m_Key == -1)
            return T();
        return FromSlot(pthread_getspecific(static_cast<pthread_key_t>(m_Key)));
    }

    // Stores the value for the calling thread only.
    ThreadSpecificValue& operator=(T value)
    {
        pthread_setspecific(static_cast<pthread_key_t>(m_Key), ToSlot(value));
        return *this;
    }

    T operator->() const
    {
        static_assert(std::is_pointer<T>::value, "operator-> needs a pointer value");
        return static_cast<T>(*this);
    }

    // The clean-up step: frees the slot and takes a new one.
    static void ReinitializeTLS(void* self)
    {
        ThreadSpecificValue* value = static_cast<ThreadSpecificValue*>(self);
        if (value->m_Key != -1)
            PAL_TLS_Free(value->m_Key);
        value->m_Key = PAL_TLS_Alloc();
    }

    ThreadSpecificValue(const ThreadSpecificValue&) = delete;
    ThreadSpecificValue& operator=(const ThreadSpecificValue&) = delete;

private:
    static void* ToSlot(T value)
    {
        if constexpr (std::is_pointer<T>::value)
            return const_cast<void*>(static_cast<const void*>(value));
        else
            return reinterpret_cast<void*>(static_cast<intptr_t>(value));
    }

    static T FromSlot(void* slot)
    {
        if constexpr (std::is_pointer<T>::value)
            return static_cast<T>(slot);
        else
            return static_cast<T>(reinterpret_cast<intptr_t>(slot));
    }

    PAL_TLSKey m_Key; // -1: no slot
    RegisterRuntimeInitializeAndCleanup m_Registration;
};
